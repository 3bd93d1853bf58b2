#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kobaru {

// The single-line input box: a caption, a prompt and a text to edit. Answers
// true when the user confirmed with OK; `text` then holds what was typed.
bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& text);

// While alive, input boxes are answered by `answer` instead of being shown
// (for tests): the typed text, or nothing for cancel.
class InputBoxOverride {
  public:
    using Answer =
        std::function<std::optional<QString>(const QString& caption, const QString& prompt)>;
    explicit InputBoxOverride(Answer answer);
    ~InputBoxOverride();
    InputBoxOverride(const InputBoxOverride&) = delete;
    InputBoxOverride& operator=(const InputBoxOverride&) = delete;

  private:
    Answer previous;
};

}  // namespace kobaru
