// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/sa_num_edit_types.h"

#include <QMargins>
#include <QPoint>
#include <QRect>

namespace kobaru {

// What the placement of the field's line depends on, in pixels of the
// client area (inside the border).
struct NumEditMetrics {
    int clientWidth = 0;
    int clientHeight = 0;
    QMargins margins;    // LeftMargin, TopMargin, RightMargin, BottomMargin
    int lineHeight = 0;  // H: the height of "M" in the font
    int leftMark = 0;    // L: width of LeftMark, 0 while the body is empty
    int box = 0;         // a: width reserved for the number
    int body = 0;        // b: width of the number as shown
    int rightMark = 0;   // R: width of RightMark, 0 while the body is empty
    int typed = 0;       // width of what was typed, for the caret
    TAlignment alignment = taRightJustify;
    TVertAlignment vertAlignment = taVCenter;
};

// Where the marks, the box and the number stand, all of height H, and the
// caret's top-left point right after the last typed character.
struct NumEditGeometry {
    QRect leftMark;
    QRect box;
    QRect body;
    QRect rightMark;
    QPoint caret;
};

NumEditGeometry LayoutNumEdit(const NumEditMetrics& m);

}  // namespace kobaru
