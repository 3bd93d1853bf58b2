// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace kobaru {

// The top-left corner of a window of `size` centred over `owner` (outer
// frames), the halvings truncating toward zero.
QPoint centredOver(const QRect& owner, const QSize& size);

// The same, then kept on `screen`: pushed back from the right and bottom
// edges first, then from the left and top, so a window larger than the
// screen sits at its top-left corner.
QPoint centredOverOnScreen(const QRect& owner, const QSize& size, const QRect& screen);

}  // namespace kobaru

class QWidget;

namespace kobaru {

// Moves `window` centred over `owner` (outer frames); with `keepOnScreen`
// also kept on the owner's screen as above.
void placeCentredOver(QWidget* window, const QWidget* owner, bool keepOnScreen);

}  // namespace kobaru
