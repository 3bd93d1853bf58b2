#pragma once

#include <QString>

class QWidget;

namespace kobaru {

// The text as the application's error box shows it: a "." is added when the
// last character sorts after "." (every Japanese character does).
QString errorBoxText(const QString& text);

// The application's standard error box: the text, the error icon, OK, and
// the application's title "Kobaru" as caption. Modal; returns when closed.
void showErrorBox(QWidget* parent, const QString& text);

// A message box of the program's own precondition checks: the text, the
// error icon, OK and the caption "エラー".
void showErrorMessage(QWidget* parent, const QString& text);

}  // namespace kobaru
