// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message_box.h"

#include "ui/dialog_frame.h"

#include <QApplication>

namespace kobaru {
// Shows the program's message and question boxes, or hands them to a handler while an override is
// in place. An error passes through errorBoxText and then showMessage, so a message override
// receives it with its final text. Questions consult an override of their own, so replacing
// messages alone leaves askYesNo showing real boxes.
void showMessage(QWidget* parent, const ShownMessage& message) {
    if (const auto& handler = MessageBoxOverride::current()) {
        handler(parent, message);
        return;
    }
    QMessageBox box(message.icon, message.caption, message.text, QMessageBox::Ok, parent);
    makeModalToOwner(&box);
    box.exec();
}

bool askYesNo(QWidget* parent, const QString& caption, const QString& text) {
    if (const auto& answer = QuestionBoxOverride::current()) {
        return answer({caption, text, QMessageBox::Question});
    }
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    makeModalToOwner(&box);
    return box.exec() == QMessageBox::Yes;
}

// The comparison is strict, so "abc" becomes "abc." while "abc." stays as it is.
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

}  // namespace kobaru
