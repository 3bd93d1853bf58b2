// SPDX-License-Identifier: GPL-3.0-or-later
// The sides "枠内" and "倍率" on the tool's state: the conversion they give
// and what choosing a side does to the size field's text.
#include "settings/size_fields.h"
#include "settings/tool_state.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

TEST(SizeFields, TheStateGivesTheSizeAndTheBoxOrTheErrorOfItsSide) {
    struct Case {
        SizeMode side;
        QString sizeText;
        int boxHeight;
        std::optional<FailureKind> error;  // none: Size and BoxHeight as given
    };
    const Case cases[] = {
        {SizeMode::smFitBox, u"1920"_s, 1080, std::nullopt},
        {SizeMode::smScale, u"50"_s, 120, std::nullopt},
        {SizeMode::smScale, u"1"_s, 120, std::nullopt},
        {SizeMode::smScale, u"100"_s, 120, std::nullopt},
        {SizeMode::smScale, u"0"_s, 120, FailureKind::ScaleOutOfRange},
        {SizeMode::smScale, u"101"_s, 120, FailureKind::ScaleOutOfRange},
        {SizeMode::smScale, u"-5"_s, 120, FailureKind::ScaleOutOfRange},
        {SizeMode::smScale, u"5x"_s, 120, FailureKind::NotAnInteger},
        {SizeMode::smFitBox, u""_s, 1080, FailureKind::NotAnInteger},
        // The four sides stay as they always were: no range of their own.
        {SizeMode::smLongSide, u"5"_s, 120, std::nullopt},
        {SizeMode::smVertical, u"4500"_s, 120, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeText.toStdString() + " side " + std::to_string(int(c.side)));
        ToolState state;
        state.options.SizePos = c.side;
        state.sizeText = c.sizeText;
        state.options.BoxHeight = c.boxHeight;
        state.options.Quality = 85;
        const StateConversion conversion = conversionOf(state);
        if (c.error) {
            ASSERT_TRUE(conversion.sizeError);
            EXPECT_EQ(conversion.sizeError->kind, *c.error);
            EXPECT_EQ(conversion.sizeError->detail, c.sizeText);
            continue;
        }
        EXPECT_FALSE(conversion.sizeError);
        ConversionSettings expected = state.options;
        expected.Size = c.sizeText.toInt();
        EXPECT_EQ(conversion.settings, expected);
    }
}

// Each kind of side (the four sides, the box, the percent) gets back what
// it was left with; a kind not shown yet starts from the text, bounded.
// Among the four sides the text is never touched (a stored 5 stays 5, as it
// always has).
TEST(SizeFields, ChoosingASideKeepsEachKindsSize) {
    ToolState state;
    state.sizeText = u"1920"_s;
    struct Step {
        SizeMode side;
        QString typed;  // typed after choosing, when not empty
        QString shown;  // the text once the side is chosen
    };
    const Step steps[] = {
        {SizeMode::smScale, u"50"_s, u"100"_s},  // 1920 pixels is out of range as percent
        {SizeMode::smLongSide, u"5"_s, u"1920"_s},
        {SizeMode::smVertical, {}, u"5"_s},
        {SizeMode::smScale, {}, u"50"_s},
        {SizeMode::smFitBox, u"640"_s, u"50"_s},  // the box starts from the text as it is
        {SizeMode::smScale, {}, u"50"_s},
        {SizeMode::smShortSide, u"abc"_s, u"8"_s},  // coming back, brought within
        {SizeMode::smFitBox, {}, u"640"_s},
        {SizeMode::smHorizontal, {}, u"abc"_s},  // no number: shown as it is
        {SizeMode::smLongSide, {}, u"abc"_s},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(int(step.side));
        chooseSide(state, step.side);
        EXPECT_EQ(state.options.SizePos, step.side);
        EXPECT_EQ(state.sizeText, step.shown);
        if (!step.typed.isEmpty()) {
            state.sizeText = step.typed;
        }
    }
    EXPECT_EQ(state.sizesAside, (SizesAside{u"abc"_s, u"640"_s, u"50"_s}));
}

// A preset that goes from the pixels to the percent leaves the pixels aside;
// one of the same kind leaves what was aside as it was.
TEST(SizeFields, APresetOfAnotherKindPutsTheSizeAside) {
    ToolState before;
    before.sizeText = u"1920"_s;
    before.sizesAside.percent = u"30"_s;
    ToolState percent = before;
    percent.options.SizePos = SizeMode::smScale;
    percent.sizeText = u"50"_s;
    putSizeAside(before, percent);
    EXPECT_EQ(percent.sizesAside, (SizesAside{u"1920"_s, {}, u"30"_s}));
    chooseSide(percent, SizeMode::smShortSide);
    EXPECT_EQ(percent.sizeText, u"1920"_s);

    ToolState pixels = before;
    pixels.options.SizePos = SizeMode::smVertical;
    pixels.sizeText = u"640"_s;
    putSizeAside(before, pixels);
    EXPECT_EQ(pixels.sizesAside, before.sizesAside);
}

TEST(SizeFields, LeavingAFieldBoundsItToItsSidesRange) {
    const SizeRange pixels = sizeRangeOf(SizeMode::smFitBox);
    const SizeRange percent = sizeRangeOf(SizeMode::smScale);
    EXPECT_EQ(boundedSizeText(u"5"_s, pixels), u"8"_s);
    EXPECT_EQ(boundedSizeText(u"4500"_s, pixels), u"3999"_s);
    EXPECT_EQ(boundedSizeText(u"160"_s, pixels), u"160"_s);
    EXPECT_EQ(boundedSizeText(u"0"_s, percent), u"1"_s);
    EXPECT_EQ(boundedSizeText(u"160"_s, percent), u"100"_s);
    EXPECT_EQ(boundedSizeText(u"33"_s, percent), u"33"_s);
    EXPECT_THROW(boundedSizeText(QString(), percent), ConversionError);
}

}  // namespace
}  // namespace kobaru
