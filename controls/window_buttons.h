// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPushButton;
class QWidget;

namespace kobaru {

// Enter and Esc press a window's default and cancel buttons, as in a
// Windows form: Enter the focused push button or else the default button
// (QPushButton::isDefault), Esc the button marked as the cancel button. A
// control that uses the key itself keeps it; one that does not lets it go
// up to its window.

// Marks `button` as the cancel button of its window.
void markCancelButton(QPushButton* button);

// The button that Enter (Qt::Key_Return, Qt::Key_Enter) or Esc
// (Qt::Key_Escape) presses in `window` now; null when there is none, or it
// is hidden or disabled.
QPushButton* buttonForKey(const QWidget* window, int key);

}  // namespace kobaru
