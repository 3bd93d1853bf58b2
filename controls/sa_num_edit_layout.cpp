// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/sa_num_edit_layout.h"

namespace kobaru {

namespace {

// Works out where one line of a numeric field goes, from pixel sizes alone. LayoutNumEdit picks
// the horizontal start from the alignment and takes the vertical one from lineTop, then builds
// rectangles that share that top and the line height. The caret point is derived last, from the
// finished number rectangle.
int lineTop(const NumEditMetrics& m) {
    const int top = m.margins.top();
    const int bottom = m.margins.bottom();
    switch (m.vertAlignment) {
        case taTopJustify:
            return top;
        case taBottomJustify:
            return m.clientHeight - m.lineHeight - bottom;
        case taVCenter:
            break;
    }
    // C++ division truncates toward zero, as the placement rule wants.
    return top + (m.clientHeight - m.lineHeight - top - bottom) / 2;
}

}  // namespace

NumEditGeometry LayoutNumEdit(const NumEditMetrics& m) {
    const int left = m.margins.left();
    const int right = m.margins.right();
    const int group = m.leftMark + m.box + m.rightMark;
    int g = 0;  // left edge of left mark, box and right mark together
    int rightMarkX = 0;
    switch (m.alignment) {
        case taLeftJustify:
            g = left;
            rightMarkX = g + m.leftMark + m.box;
            break;
        case taRightJustify:
            // The extra 1 leaves a free pixel before the right margin: with clientWidth 100, right
            // 2 and a group of 50, g is 47 and the group covers pixels 47 to 96.
            g = m.clientWidth - right - group - 1;
            rightMarkX = m.clientWidth - right - m.rightMark - 1;
            break;
        case taCenter: {
            const int middle = left + (m.clientWidth - left - right) / 2;
            const int half = group / 2;
            g = middle - half;
            rightMarkX = middle + half - m.rightMark;
            break;
        }
    }
    const int y = lineTop(m);
    const int h = m.lineHeight;
    NumEditGeometry geometry;
    geometry.leftMark = QRect(g, y, m.leftMark, h);
    geometry.box = QRect(g + m.leftMark, y, m.box, h);
    // The number is flush with the right edge of its box: a body of 20 in a box of 60 starts 40
    // pixels into it.
    geometry.body = QRect(g + m.leftMark + m.box - m.body, y, m.body, h);
    geometry.rightMark = QRect(rightMarkX, y, m.rightMark, h);
    geometry.caret = QPoint(geometry.body.x() + m.typed - 1, y);
    return geometry;
}

}  // namespace kobaru
