// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QPoint;
class QWidget;

namespace kobaru {

// A fixed border with a caption, the system menu and a close box, and no
// minimise or maximise box: the frame of every window of the tool.
void useFixedFrame(QWidget* window, Qt::WindowType kind = Qt::Dialog);

// Moves a top-level window so that the top-left corner of its outer frame is
// at `place`, shown or not. Use it instead of QWidget::move for windows.
void moveFrameTo(QWidget* window, const QPoint& place);

// Moves a window that lies on no screen at all, such as one placed where a
// monitor used to be, to the top-left corner of the primary screen's free
// area. A window with any part on a screen stays where it is.
void bringOntoScreen(QWidget* window);

}  // namespace kobaru
