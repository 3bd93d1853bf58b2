#include "ui/config_form.h"

namespace kobaru {

TConfigForm::TConfigForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("詳細設定"));
}

}  // namespace kobaru
