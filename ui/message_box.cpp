#include "ui/message_box.h"

#include <QApplication>

namespace kobaru {
namespace {

MessageBoxOverride::Handler& currentHandler() {
    static MessageBoxOverride::Handler handler;
    return handler;
}

}  // namespace

void showMessage(QWidget* parent, const ShownMessage& message) {
    if (currentHandler()) {
        currentHandler()(parent, message);
        return;
    }
    QMessageBox box(message.icon, message.caption, message.text, QMessageBox::Ok, parent);
    box.exec();
}

QString errorBoxText(const QString& text) {
    // A plain comparison of code units: any letter, digit or Japanese
    // character sorts after ".", punctuation such as "!" or ")" before it.
    if (!text.isEmpty() && text.back().unicode() > u'.') {
        return text + u'.';
    }
    return text;
}

void showErrorBox(QWidget* parent, const QString& text) {
    showMessage(parent, {QStringLiteral("Kobaru"), errorBoxText(text), QMessageBox::Critical});
}

MessageBoxOverride::MessageBoxOverride(Handler handler) : previous(std::move(currentHandler())) {
    currentHandler() = std::move(handler);
}

MessageBoxOverride::~MessageBoxOverride() {
    currentHandler() = std::move(previous);
}

}  // namespace kobaru
