// SPDX-License-Identifier: GPL-3.0-or-later
// Small rules of the windows that need no window: dialog placement, the
// error box's full stop, the preview's scale and fit.
#include "qstring_printer.h"
#include "ui/dialog_placement.h"
#include "ui/message_box.h"
#include "ui/preview_geometry.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

const QRect kScreen(0, 0, 1024, 768);

struct PlacementCase {
    const char* name;
    QRect owner;
    QSize dialog;
    QPoint expected;
};

TEST(DialogPlacement, CentresOverTheOwnerAndStaysOnTheScreen) {
    const PlacementCase cases[] = {
        {"middle", {300, 200, 431, 330}, {316, 160}, {357, 285}},
        {"odd halves truncate", {0, 0, 101, 101}, {50, 50}, {25, 25}},
        {"past the right edge", {900, 200, 431, 330}, {316, 160}, {708, 285}},
        {"above the top", {300, -300, 431, 330}, {316, 160}, {357, 0}},
        {"past the bottom", {300, 700, 431, 330}, {316, 160}, {357, 608}},
        {"larger than the screen", {0, 0, 800, 600}, {1200, 900}, {0, 0}},
    };
    for (const PlacementCase& c : cases) {
        EXPECT_EQ(centredOverOnScreen(c.owner, c.dialog, kScreen), c.expected) << c.name;
    }
    // Without the screen rule, a dialog follows its owner off the screen.
    EXPECT_EQ(centredOver({-400, -50, 200, 100}, {100, 50}), QPoint(-350, -25));
}

TEST(ErrorBox, AddsAFullStopAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(errorBoxText(QStringLiteral("JPEG エラー #53")), QStringLiteral("JPEG エラー #53."));
    EXPECT_EQ(errorBoxText(QStringLiteral("メモリが足りません")),
              QStringLiteral("メモリが足りません."));
    EXPECT_EQ(errorBoxText(QStringLiteral("done.")), QStringLiteral("done."));
    EXPECT_EQ(errorBoxText(QStringLiteral("what!")), QStringLiteral("what!"));
    EXPECT_EQ(errorBoxText(QString()), QString());
}

struct ScaleCase {
    int width, height;  // at 1/8
    DecodeScale expected;
};

TEST(PreviewGeometry, DecodesAtTheSmallestScaleThatFillsTheBox) {
    const ScaleCase cases[] = {{500, 375, DecodeScale::Eighth}, {38, 50, DecodeScale::Quarter},
                               {7, 4, DecodeScale::Full},       {27, 200, DecodeScale::Half},
                               {55, 55, DecodeScale::Eighth},   {13, 100, DecodeScale::Full}};
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(previewScale(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
    // the short side's halves go to the even neighbour: 1/2 x 111 = 55.5 -> 56
    EXPECT_EQ(previewRect(2, 1, {117, 117}), QRect(3, 30, 111, 56));
    EXPECT_EQ(previewRect(1, 2, {117, 117}), QRect(30, 3, 56, 111));
}

}  // namespace
}  // namespace kobaru
