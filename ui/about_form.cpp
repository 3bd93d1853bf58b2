#include "ui/about_form.h"

namespace kobaru {

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Kobaruについて"));
}

}  // namespace kobaru
