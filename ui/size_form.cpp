#include "ui/size_form.h"

namespace kobaru {

TSizeForm::TSizeForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("サイズ変更"));
}

}  // namespace kobaru
