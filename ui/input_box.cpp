// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input_box.h"

#include "ui/dialog_frame.h"

#include <QInputDialog>

namespace kobaru {

bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& text) {
    // An active override answers before any window is made. When it gives nothing, `text` keeps
    // its value, just as on a cancel.
    if (const auto& answer = InputBoxOverride::current()) {
        const std::optional<QString> typed = answer(caption, prompt);
        if (typed) {
            text = *typed;
        }
        return typed.has_value();
    }
    QInputDialog box(parent);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    // The caller's text is the starting value; it is overwritten only after OK.
    box.setTextValue(text);
    makeModalToOwner(&box);
    if (box.exec() != QDialog::Accepted) {
        return false;
    }
    text = box.textValue();
    return true;
}

std::optional<QString> chooseItem(QWidget* parent, const QString& caption, const QString& prompt,
                                  const QStringList& items) {
    // The override gets the prompt and the items but not the caption.
    if (const auto& answer = ItemChoiceOverride::current()) {
        return answer(prompt, items);
    }
    QInputDialog box(parent);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setComboBoxItems(items);
    // With typing switched off, the answer can only come from the list.
    box.setComboBoxEditable(false);
    makeModalToOwner(&box);
    if (box.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return box.textValue();
}

}  // namespace kobaru
