// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

#include "ui/scoped_override.h"

#include <functional>

class QWidget;

namespace kobaru {

// A message box the program shows: caption, text and icon, with one OK button.
struct ShownMessage {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Shows a modal message box and returns when it is closed. Every message of
// the tool goes through here, so tests can answer them without a window.
void showMessage(QWidget* parent, const ShownMessage& message);

// The text as the application's error box shows it: a "." is added when the
// last character sorts after "." (every Japanese character does).
QString errorBoxText(const QString& text);

// The application's standard error box: the text (with the "." rule), the
// error icon, OK, and the application's title "Kobaru" as caption.
void showErrorBox(QWidget* parent, const QString& text);

// A question with Yes and No (No the default): true for Yes.
bool askYesNo(QWidget* parent, const QString& caption, const QString& text);

// While alive, questions are answered by the handler instead of being shown.
using QuestionBoxOverride =
    ScopedOverride<struct QuestionBoxTag, std::function<bool(const ShownMessage& question)>>;

// While alive, message boxes are handed to the handler instead of being shown.
using MessageBoxOverride =
    ScopedOverride<struct MessageBoxTag,
                   std::function<void(QWidget* parent, const ShownMessage& message)>>;

}  // namespace kobaru
