// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/sa_num_edit_model.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

using namespace Qt::StringLiterals;

// Plays keys on the model: digits, "." and "-" are typed, "<" is Backspace,
// "A" selects all. Returns how many characters were refused.
int play(SaNumEditModel& model, const QString& keys) {
    int refused = 0;
    for (const QChar key : keys) {
        // Backspace and select-all leave this as it is, so they never count as refused.
        InputOutcome outcome = InputOutcome::Accepted;
        if (key.isDigit()) {
            outcome = model.InputDigit(key);
        } else if (key == u'.') {
            outcome = model.InputPoint();
        } else if (key == u'-') {
            outcome = model.InputMinus();
        } else if (key == u'<') {
            model.DeleteLast();
        } else if (key == u'A') {
            model.SelectAll();
        }
        // Swallowed, the outcome of typing into a read-only model, is not counted either.
        refused += outcome == InputOutcome::Refused ? 1 : 0;
    }
    return refused;
}

// The number of refused characters comes before the limits, so a case with its own limits has to
// state it.
struct TypingCase {
    QString keys;
    QString value;
    int refused = 0;
    NumLimits limits = {};
};

void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << "keys \"" << c.keys.toStdString() << '"';
}

class TypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(TypingTest, AppendsWithinTheLimits) {
    const TypingCase& c = GetParam();
    SaNumEditModel model;
    // The limits are set while the model is empty, so they act on the typing alone and have no
    // value to cut.
    model.SetIntegerLength(c.limits.IntegerLength);
    model.SetDecimalLength(c.limits.DecimalLength);
    model.SetMinus(c.limits.Minus);
    EXPECT_EQ(play(model, c.keys), c.refused);
    EXPECT_EQ(model.GetText(), c.value);
}

constexpr NumLimits kFourDigits{4, 3, true};
constexpr NumLimits kNoDecimals{9, 0, true};
constexpr NumLimits kNoMinus{9, 3, false};
constexpr NumLimits kOneDigit{1, 3, true};

// A refused character is skipped and typing goes on: without decimals "1.5" loses its point and
// becomes "15". The minus toggles the sign wherever it is typed, so "12-" gives "-12" and "--"
// gives nothing. Backspace takes a point that would be left at the end along with the last
// decimal: "1.5<" gives "1", while "1.05<" keeps "1.0".
INSTANTIATE_TEST_SUITE_P(
    Cases, TypingTest,
    ::testing::Values(
        TypingCase{u"1234567"_s, u"1234567"_s}, TypingCase{u"12345"_s, u"1234"_s, 1, kFourDigits},
        TypingCase{u"1.2345"_s, u"1.234"_s, 1}, TypingCase{u"1.5"_s, u"15"_s, 1, kNoDecimals},
        TypingCase{u"1.2."_s, u"1.2"_s, 1}, TypingCase{u"."_s, u"0."_s},
        TypingCase{u".<"_s, u"0"_s}, TypingCase{u"-"_s, u"-"_s}, TypingCase{u"--"_s, u""_s},
        TypingCase{u"-"_s, u""_s, 1, kNoMinus}, TypingCase{u"12-"_s, u"-12"_s},
        TypingCase{u"0-"_s, u"-0"_s}, TypingCase{u"-."_s, u"-0."_s}, TypingCase{u"007"_s, u"7"_s},
        TypingCase{u"00"_s, u"0"_s},
        // the digit count is taken before the zero is stripped
        TypingCase{u"05"_s, u"0"_s, 1, kOneDigit}, TypingCase{u"1.5<"_s, u"1"_s},
        TypingCase{u"1.<"_s, u"1"_s}, TypingCase{u"10<"_s, u"1"_s},
        TypingCase{u"1.05<"_s, u"1.0"_s}, TypingCase{u"-5<"_s, u"-"_s}, TypingCase{u"-<"_s, u""_s},
        TypingCase{u"<"_s, u""_s},
        // typing over a selection starts afresh, even when refused
        TypingCase{u"12A3"_s, u"3"_s}, TypingCase{u"123A-"_s, u"-"_s}, TypingCase{u"12A<"_s, u""_s},
        TypingCase{u"12A."_s, u"0."_s}, TypingCase{u"12A."_s, u""_s, 1, kNoDecimals}));

TEST(SaNumEditModel, ARefusedCharacterLeavesValueAndUndoAlone) {
    SaNumEditModel model;
    model.SetIntegerLength(2);
    play(model, u"12"_s);
    // Undo holds the value before the last accepted digit. Had the refused 3 been recorded as an
    // edit, it would hold "12" instead.
    ASSERT_EQ(model.UndoText(), u"1"_s);
    EXPECT_EQ(model.InputDigit(u'3'), InputOutcome::Refused);
    EXPECT_EQ(model.GetText(), u"12"_s);
    EXPECT_EQ(model.UndoText(), u"1"_s);
}

TEST(SaNumEditModel, TheWidthCheckRefusesGrowthButNotDroppingTheSign) {
    SaNumEditModel model;
    // The check receives the value as it would become, here with room for three characters
    // including the sign.
    model.SetFitsWidth([](const QString& value) { return value.size() <= 3; });
    EXPECT_EQ(play(model, u"1234"_s), 1);
    EXPECT_EQ(model.GetText(), u"123"_s);
    // The sign would make "-123", four characters, so it is refused like a digit.
    EXPECT_EQ(play(model, u"-"_s), 1);
    model.SetText(u"-12"_s);
    // Here the minus removes the sign, and the value shrinks from three characters to two.
    EXPECT_EQ(play(model, u"-"_s), 0);
    EXPECT_EQ(model.GetText(), u"12"_s);
    // a paste is never measured
    model.Paste(u"345"_s);
    EXPECT_EQ(model.GetText(), u"12345"_s);
}

TEST(SaNumEditModel, ReadOnlySwallowsTypingAndKeepsTheValue) {
    SaNumEditModel model;
    model.SetText(u"12"_s);
    model.SetReadOnly(true);
    model.SelectAll();
    // Swallowed is not Refused: the key is consumed without effect, and the field does not beep
    // for it. The selected text is not deleted first either, as it would be when typing over it in
    // an editable model.
    EXPECT_EQ(model.InputDigit(u'3'), InputOutcome::Swallowed);
    EXPECT_EQ(model.InputMinus(), InputOutcome::Swallowed);
    EXPECT_FALSE(model.DeleteLast());
    EXPECT_EQ(model.GetText(), u"12"_s);
    EXPECT_TRUE(model.HasSelection());
    // SetText is not recorded and no edit got through, so there is nothing to undo.
    EXPECT_FALSE(model.CanUndo());
}

TEST(SaNumEditModel, UndoSwapsWithTheValueBeforeTheLastEdit) {
    SaNumEditModel model;
    // With no edit made there is nothing to swap, and the result says so.
    EXPECT_FALSE(model.Undo());
    play(model, u"12"_s);
    // There is one step only. Undo exchanges the value with the stored one, so a second call
    // brings "12" back, and the restored value is left selected.
    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(model.GetText(), u"1"_s);
    EXPECT_TRUE(model.HasSelection());
    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(model.GetText(), u"12"_s);
}

TEST(SaNumEditModel, TypingOverASelectionIsTwoEdits) {
    SaNumEditModel model;
    play(model, u"12A3"_s);
    ASSERT_TRUE(model.Undo());
    // Deleting the selection stored "12", then typing 3 stored the empty value over it, so one
    // undo reaches only the empty state.
    EXPECT_EQ(model.GetText(), u""_s);
}

TEST(SaNumEditModel, PasteAppendsOrReplacesTheSelection) {
    SaNumEditModel model;
    model.SetText(u"3"_s);
    model.Paste(u"１２"_s);
    // The pasted text is narrowed from full width and joined to the end, as there is no caret
    // position inside the number.
    EXPECT_EQ(model.GetText(), u"312"_s);
    model.SelectAll();
    model.Paste(u"0,045.5"_s);
    // The comma and the leading zero are removed on the way in, so the value is stored plain.
    EXPECT_EQ(model.GetText(), u"45.5"_s);
    EXPECT_FALSE(model.HasSelection());
    model.SelectAll();
    model.Paste(u"abc"_s);
    // Text without a number still replaces the selection, which leaves the field empty. Undo is
    // the way back to 45.5.
    EXPECT_EQ(model.GetText(), u""_s);
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.GetText(), u"45.5"_s);
}

TEST(SaNumEditModel, SetTextParsesWithoutTouchingUndoOrSelection) {
    SaNumEditModel model;
    // The result tells whether the value changed. Setting 1234567 over the same number written
    // with commas therefore returns false.
    EXPECT_TRUE(model.SetText(u"007"_s));
    EXPECT_EQ(model.GetText(), u"7"_s);
    model.SelectAll();
    EXPECT_TRUE(model.SetText(u"1,234,567"_s));
    EXPECT_EQ(model.GetText(), u"1234567"_s);
    EXPECT_EQ(model.Image(), u"1,234,567"_s);
    EXPECT_TRUE(model.HasSelection());
    EXPECT_FALSE(model.SetText(u"1234567"_s));
    // Eleven integer digits exceed the limit of nine, so the value is emptied and not shortened.
    // That is still a change.
    EXPECT_TRUE(model.SetText(u"12,345,678,901"_s));
    EXPECT_EQ(model.GetText(), u""_s);
    EXPECT_FALSE(model.CanUndo());
}

// A stricter limit is applied to the value at once. Decimals are cut, and the point goes with the
// last of them: 12.345 becomes 12.3, then 12. Where cutting would give another number the value is
// emptied: 12 under one digit, and -5 when the minus is forbidden. None of this can be undone.
TEST(SaNumEditModel, NarrowerLimitsCutOrEmptyTheValue) {
    SaNumEditModel model;
    model.SetText(u"12.345"_s);
    EXPECT_TRUE(model.SetDecimalLength(1));
    EXPECT_EQ(model.GetText(), u"12.3"_s);
    EXPECT_TRUE(model.SetDecimalLength(0));
    EXPECT_EQ(model.GetText(), u"12"_s);
    // A negative length is ignored, and the limit stays at 0.
    EXPECT_FALSE(model.SetDecimalLength(-1));
    EXPECT_EQ(model.Format().limits.DecimalLength, 0);
    EXPECT_TRUE(model.SetIntegerLength(1));
    EXPECT_EQ(model.GetText(), u""_s);
    model.SetIntegerLength(9);
    model.SetText(u"-5"_s);
    EXPECT_TRUE(model.SetMinus(false));
    EXPECT_EQ(model.GetText(), u""_s);
    EXPECT_FALSE(model.CanUndo());
}

// The first argument lets a lone minus stay, the second drops the selection. The result is true
// when either the value or the selection changed, so the last call, with nothing left to do,
// returns false.
TEST(SaNumEditModel, LeavingEmptiesALoneMinusAndDropsTheSelection) {
    SaNumEditModel model;
    model.SetText(u"-"_s);
    model.SelectAll();
    EXPECT_FALSE(model.LeaveField(true, false));
    EXPECT_TRUE(model.LeaveField(true, true));
    EXPECT_EQ(model.GetText(), u"-"_s);
    EXPECT_FALSE(model.HasSelection());
    EXPECT_TRUE(model.LeaveField(false, true));
    EXPECT_EQ(model.GetText(), u""_s);
    EXPECT_FALSE(model.LeaveField(false, true));
}

TEST(SaNumEditModel, SelectingAnEmptyFieldSelectsNothing) {
    SaNumEditModel model;
    model.SelectAll();
    EXPECT_FALSE(model.HasSelection());
    model.SetText(u"1234"_s);
    model.SelectAll();
    EXPECT_EQ(model.SelLength(), 5);  // the image 1,234
}

}  // namespace
}  // namespace kobaru
