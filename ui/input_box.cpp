#include "ui/input_box.h"

#include <QInputDialog>

namespace kobaru {

bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& text) {
    if (const auto& answer = InputBoxOverride::current()) {
        const std::optional<QString> typed = answer(caption, prompt);
        if (typed) {
            text = *typed;
        }
        return typed.has_value();
    }
    bool confirmed = false;
    const QString typed =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, text, &confirmed);
    if (confirmed) {
        text = typed;
    }
    return confirmed;
}

}  // namespace kobaru
