#include "ui/input_box.h"

#include <QInputDialog>

namespace kobaru {
namespace {

InputBoxOverride::Answer& currentAnswer() {
    static InputBoxOverride::Answer answer;
    return answer;
}

}  // namespace

bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& text) {
    if (currentAnswer()) {
        const std::optional<QString> typed = currentAnswer()(caption, prompt);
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

InputBoxOverride::InputBoxOverride(Answer answer) : previous(std::move(currentAnswer())) {
    currentAnswer() = std::move(answer);
}

InputBoxOverride::~InputBoxOverride() {
    currentAnswer() = std::move(previous);
}

}  // namespace kobaru
