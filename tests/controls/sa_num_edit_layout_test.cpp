// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/sa_num_edit_layout.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

// A field of 117 x 17 client pixels with the default margins of 2 and a
// line 13 pixels high, showing the value 5 (7 pixels wide).
NumEditMetrics five(TAlignment alignment) {
    NumEditMetrics m;
    m.clientWidth = 117;
    m.clientHeight = 17;
    m.margins = QMargins(2, 2, 2, 2);
    m.lineHeight = 13;
    // Three equal widths mean that nothing is padded or reserved: the box is no wider than the
    // number, and all of the number was typed.
    m.box = m.body = m.typed = 7;
    m.alignment = alignment;
    return m;
}

TEST(LayoutNumEdit, RightAlignedTheNumberEndsOnePixelInsideTheRightMargin) {
    const NumEditGeometry g = LayoutNumEdit(five(taRightJustify));
    // The right margin begins at 117 - 2 = 115, and one more pixel stays free, so the body runs
    // from 107 to 114. The caret stands on the body's last pixel: 107 + 7 - 1 = 113.
    EXPECT_EQ(g.body, QRect(107, 2, 7, 13));
    EXPECT_EQ(g.body.x() + g.body.width(), 117 - 3);
    EXPECT_EQ(g.caret, QPoint(113, 2));
}

TEST(LayoutNumEdit, LeftAlignedTheMarkStartsAtTheMarginAndTheNumberFollows) {
    NumEditMetrics m = five(taLeftJustify);
    m.leftMark = 13;
    const NumEditGeometry g = LayoutNumEdit(m);
    EXPECT_EQ(g.leftMark, QRect(2, 2, 13, 13));
    // The mark takes 2 to 15 and the number follows without a gap. The caret is at 15 + 7 - 1 =
    // 21.
    EXPECT_EQ(g.body.x(), 15);
    EXPECT_EQ(g.caret.x(), 21);
}

TEST(LayoutNumEdit, CentredWithAnOddGroupTheRightMarkStartsOnePixelEarly) {
    NumEditMetrics m = five(taCenter);
    m.leftMark = 13;
    m.rightMark = 13;
    const NumEditGeometry g = LayoutNumEdit(m);
    // The group is 13 + 7 + 13 = 33 wide in an inner width of 113, so it starts at 2 + 80 / 2 =
    // 42.
    EXPECT_EQ(g.leftMark.x(), 42);
    EXPECT_EQ(g.box.x(), 55);
    EXPECT_EQ(g.body.x(), 55);
    // The box ends at 62, so the right mark overlaps its last pixel column.
    EXPECT_EQ(g.rightMark.x(), 61);
    EXPECT_EQ(g.box.x() + g.box.width(), 62);
}

TEST(LayoutNumEdit, AnEmptyValuePutsTheCaretTwoPixelsInsideTheRightMargin) {
    NumEditMetrics m = five(taRightJustify);
    m.box = m.body = m.typed = 0;
    // This is 113, the same place as after the single digit above, so the caret stays put when the
    // first digit is typed.
    EXPECT_EQ(LayoutNumEdit(m).caret.x(), 117 - 2 - 2);
}

TEST(LayoutNumEdit, AFixedBoxRightAlignsTheNumberInsideIt) {
    NumEditMetrics m = five(taLeftJustify);
    m.box = 37;  // the width of -0,000
    const NumEditGeometry g = LayoutNumEdit(m);
    EXPECT_EQ(g.box, QRect(2, 2, 37, 13));
    // The box covers 2 to 39, and the number ends where it ends: 39 - 7 = 32, even though the
    // field is left aligned.
    EXPECT_EQ(g.body, QRect(32, 2, 7, 13));
}

TEST(LayoutNumEdit, VerticalPlacementTruncatesTowardZero) {
    NumEditMetrics m = five(taRightJustify);
    m.clientHeight = 30;
    const std::pair<TVertAlignment, int> tall[] = {
        {taTopJustify, 2}, {taBottomJustify, 15}, {taVCenter, 8}};
    // Bottom is 30 - 2 - 13 = 15. Centred is (30 - 13 - 4) / 2 = 6 after truncation, plus the top
    // margin of 2.
    for (const auto& [vert, top] : tall) {
        m.vertAlignment = vert;
        EXPECT_EQ(LayoutNumEdit(m).body.y(), top) << vert;
    }
    // a field lower than its line: (10 - 13 - 4) / 2 is -3, not -4
    m.clientHeight = 10;
    m.vertAlignment = taVCenter;
    // -3 plus the top margin of 2 is -1. Rounding down instead would put the line at -2.
    EXPECT_EQ(LayoutNumEdit(m).body.y(), -1);
}

}  // namespace
}  // namespace kobaru
