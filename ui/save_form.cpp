#include "ui/save_form.h"

namespace kobaru {

TSaveForm::TSaveForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("保存"));
}

void TSaveForm::SelectFolder(const QString&) {}

void TSaveForm::SetPrompt(const QString&) {}

}  // namespace kobaru
