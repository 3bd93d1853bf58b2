#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>

namespace kobaru {

QString errorBoxText(const QString& text) {
    // A plain comparison of code units: any letter, digit or Japanese
    // character sorts after ".", punctuation like "!" or ")" before it.
    if (!text.isEmpty() && text.back().unicode() > u'.') {
        return text + u'.';
    }
    return text;
}

void showErrorBox(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), errorBoxText(text));
}

void showErrorMessage(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("エラー"), text);
}

}  // namespace kobaru
