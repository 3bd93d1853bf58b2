// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/sa_num_edit.h"
#include "controls/sa_num_edit_layout.h"

#include "qstring_printer.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kobaru {
namespace {

using namespace Qt::StringLiterals;

// Counts the beeps instead of sounding them.
class BeepCountingEdit : public TSaNumEdit {
  public:
    using TSaNumEdit::TSaNumEdit;
    // Counted per field, so a test can also tell that a key did not beep.
    int beeps = 0;

  protected:
    void Beep() override { ++beeps; }
};

// The size is in pixels and not in points, so the text widths do not depend on the screen's
// resolution. Some tests below count on them: 6 pixels for a digit, 12 for a full-width mark.
QFont ipaGothic(bool bold = false) {
    QFont font(u"IPAGothic"_s);
    font.setPixelSize(12);
    font.setBold(bold);
    return font;
}

// A window with two fields, the first focused, on the offscreen platform.
class SaNumEditTest : public ::testing::Test {
  protected:
    void SetUp() override { open(std::make_unique<QWidget>()); }

    // Takes over the window and gives it two fields as children, created in tab order: Tab leads
    // from edit to other and Shift+Tab back.
    void open(std::unique_ptr<QWidget> top) {
        window = std::move(top);
        // Set before the fields are created, so that they inherit the font and are measured with
        // it from the start.
        window->setFont(ipaGothic());
        edit = new BeepCountingEdit(window.get());
        edit->move(10, 10);
        other = new BeepCountingEdit(window.get());
        other->move(10, 40);
        window->resize(200, 100);
        window->show();
        // A widget reports the focus only while its window is active, so this wait must come
        // before the focus is set and checked.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        edit->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(edit->hasFocus());
    }

    // The keys go to the first field whether or not it has the focus.
    void type(const QString& keys) { QTest::keyClicks(edit, keys); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(edit, k, mods);
    }

    // Opens the field's built-in menu as the right mouse button does and
    // returns its items by tag.
    QList<QAction*> openMenu() {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                edit->mapToGlobal(QPoint(5, 5)));
        // The menu pops up without a loop of its own, so sendEvent returns while it is open and
        // the test can look at it.
        QApplication::sendEvent(edit, &event);
        QMenu* menu = edit->PopupMenu();
        EXPECT_TRUE(menu->isVisible());
        QList<QAction*> items = menu->actions();
        // An open popup takes the mouse and the keyboard, so it is closed before the test goes on.
        // The actions belong to the menu and stay usable.
        menu->hide();
        return items;
    }

    // Owns both fields through the Qt parent relation. The two pointers below only refer to them
    // and must not be deleted.
    std::unique_ptr<QWidget> window;
    BeepCountingEdit* edit = nullptr;
    BeepCountingEdit* other = nullptr;
};

TEST_F(SaNumEditTest, HasTheDefaultsOfTheControl) {
    EXPECT_EQ(edit->Alignment(), taRightJustify);
    EXPECT_EQ(edit->VertAlignment(), taVCenter);
    EXPECT_EQ(edit->IntegerLength(), 9);
    EXPECT_EQ(edit->DecimalLength(), 3);
    EXPECT_TRUE(edit->Comma());
    EXPECT_TRUE(edit->Minus());
    EXPECT_TRUE(edit->AutoSelect());
    EXPECT_TRUE(edit->HideSelection());
    EXPECT_TRUE(edit->ErrorBeep());
    EXPECT_TRUE(edit->TabStop());
    EXPECT_EQ(edit->Options(), eoArrowUp | eoArrowDown);
    // 117 client pixels and a border of 2 on each side.
    EXPECT_EQ(edit->width(), 121);
    EXPECT_EQ(edit->property("Text").toString(), u""_s);
    EXPECT_EQ(edit->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(SaNumEditTest, TypingShowsGroupedDigitsWhileTextStaysPlain) {
    QSignalSpy changes(edit, &TSaNumEdit::OnChange);
    type(u"1234567"_s);
    EXPECT_EQ(edit->Image(), u"1,234,567"_s);
    EXPECT_EQ(edit->GetText(), u"1234567"_s);
    // One change per digit: the commas that move while typing cause none of their own.
    EXPECT_EQ(changes.count(), 7);
    EXPECT_EQ(edit->beeps, 0);
}

TEST_F(SaNumEditTest, ARefusedDigitBeepsAndFiresNothing) {
    edit->SetIntegerLength(4);
    QSignalSpy changes(edit, &TSaNumEdit::OnChange);
    type(u"12345"_s);
    EXPECT_EQ(edit->GetText(), u"1234"_s);
    // Only the fifth digit goes over the limit of four, so there is one beep and no fifth change.
    EXPECT_EQ(edit->beeps, 1);
    EXPECT_EQ(changes.count(), 4);
    edit->SetErrorBeep(false);
    // The 6 is over the limit and the letter is no part of a number. With the beep off both are
    // dropped in silence.
    type(u"6a"_s);
    EXPECT_EQ(edit->beeps, 1);
}

TEST_F(SaNumEditTest, SelectAllThenBackspaceEmptiesWithOneChange) {
    edit->SetText(u"1234"_s);
    key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(edit->HasSelection());
    // Created after the value is in place, so it counts what Backspace does and nothing else.
    QSignalSpy changes(edit, &TSaNumEdit::OnChange);
    key(Qt::Key_Backspace);
    EXPECT_EQ(edit->GetText(), u""_s);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(SaNumEditTest, SetTextFiresNoChange) {
    QSignalSpy changes(edit, &TSaNumEdit::OnChange);
    edit->SetText(u"1,234,567"_s);
    // Writing through the Qt property is as silent as the direct call. Both come from code, and
    // OnChange is for edits by the user.
    edit->setProperty("Text", u"3999"_s);
    EXPECT_EQ(edit->GetText(), u"3999"_s);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(SaNumEditTest, CtrlVAppendsFullWidthDigitsFromTheClipboard) {
    edit->SetText(u"3"_s);
    key(Qt::Key_End);  // drops the selection made on entering
    QApplication::clipboard()->setText(u"１２"_s);
    QSignalSpy changes(edit, &TSaNumEdit::OnChange);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->GetText(), u"312"_s);
    // A paste is one edit, however many characters it brings.
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(SaNumEditTest, InputMethodCommitsAreNarrowedAndTyped) {
    QSignalSpy changes(edit, &TSaNumEdit::OnChange);
    QInputMethodEvent event;
    event.setCommitString(u"－１．５"_s);
    QApplication::sendEvent(edit, &event);
    EXPECT_EQ(edit->GetText(), u"-1.5"_s);
    // The committed text goes through the same path as the keyboard, one character at a time, so
    // its four characters give four changes where a paste gives one.
    EXPECT_EQ(changes.count(), 4);
}

TEST_F(SaNumEditTest, CopyGivesTheValueOrWithImageCopyTheMarkedImage) {
    edit->SetLeftMark(u"￥"_s);
    edit->SetRightMark(u"円"_s);
    edit->SetText(u"1234"_s);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"1234"_s);
    // Decides at copy time what goes to the clipboard. The first copy left the selection in place,
    // so the second needs no new one.
    edit->SetImageCopy(true);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"￥1,234円"_s);
}

TEST_F(SaNumEditTest, ReadOnlyCopiesAndSelectsButNeverEdits) {
    edit->SetText(u"1234"_s);
    edit->SetReadOnly(true);
    // A marker: it shows that Ctrl+V had something to paste, and later that Ctrl+X did not write
    // to the clipboard.
    QApplication::clipboard()->setText(u"99"_s);
    QSignalSpy changes(edit, &TSaNumEdit::OnChange);
    // Drops a selection, so that the keys below try to append and to delete the last digit.
    key(Qt::Key_End);
    type(u"5-.x"_s);
    key(Qt::Key_Backspace);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->GetText(), u"1234"_s);
    // Read-only swallows keys silently, the letter included, though the error beep is on.
    EXPECT_EQ(edit->beeps, 0);
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(edit->HasSelection());
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->GetText(), u"1234"_s);
    EXPECT_EQ(QApplication::clipboard()->text(), u"99"_s);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"1234"_s);
    EXPECT_EQ(changes.count(), 0);

    QStringList enabled;
    // Everything is selected and the clipboard has text, so the read-only state alone turns off
    // cut, paste and delete. Select all is off because nothing is left to select.
    for (QAction* item : openMenu()) {
        if (item->isEnabled() && !item->isSeparator()) {
            enabled << item->text();
        }
    }
    EXPECT_EQ(enabled, QStringList{u"コピー(&C)"_s});
}

TEST_F(SaNumEditTest, TheMenuHasEightItemsEnabledByState) {
    // Paste depends on the clipboard, so it is given a number first.
    QApplication::clipboard()->setText(u"5"_s);
    QList<QAction*> items = openMenu();
    ASSERT_EQ(items.size(), 8);
    const QString captions[] = {
        u"元に戻す(&U)"_s, u""_s, u"切り取り(&T)"_s,  u"コピー(&C)"_s, u"貼り付け(&P)"_s,
        u"削除(&D)"_s,     u""_s, u"すべて選択(&A)"_s};
    for (int tag = 0; tag < 8; ++tag) {
        EXPECT_EQ(items[tag]->text(), captions[tag]);
        // The tag is the item's position, separators included: they are tags 1 and 6 with an empty
        // caption.
        EXPECT_EQ(items[tag]->data().toInt(), tag);
    }
    // empty, never edited: only paste
    const auto states = [&] {
        // The states belong to the moment of opening, so the menu is opened anew for each
        // comparison.
        items = openMenu();
        return std::vector<bool>{items[0]->isEnabled(), items[2]->isEnabled(),
                                 items[3]->isEnabled(), items[4]->isEnabled(),
                                 items[5]->isEnabled(), items[7]->isEnabled()};
    };
    // The order is undo, cut, copy, paste, delete, select all.
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true, false, false}));
    type(u"12"_s);
    // Typing makes undo and select all possible. Cut, copy and delete still wait for a selection.
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false, true, false, true}));
    edit->SelectAll();
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true, true, false}));

    QSignalSpy changes(edit, &TSaNumEdit::OnChange);
    // A disabled action ignores trigger, so this relies on the last opening, when the number was
    // selected and both delete and undo were enabled.
    items[5]->trigger();  // 削除
    EXPECT_EQ(edit->GetText(), u""_s);
    EXPECT_EQ(changes.count(), 1);
    items[0]->trigger();  // 元に戻す
    EXPECT_EQ(edit->GetText(), u"12"_s);
    EXPECT_TRUE(edit->HasSelection());
    // Undo counts as an edit by the user and reports a change like the deletion before it.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(SaNumEditTest, AnotherAssignedMenuReplacesTheBuiltInOne) {
    QMenu own;
    own.addAction(u"独自"_s);
    // The field now opens this menu for the same right-click event that openMenu uses for the
    // built-in one.
    edit->SetPopupMenu(&own);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    EXPECT_TRUE(own.isVisible());
    own.hide();
}

TEST_F(SaNumEditTest, LeavingEmptiesALoneMinusWithoutAChange) {
    type(u"-"_s);
    // Created after the minus was typed, since typing it is a change of its own.
    QSignalSpy changes(edit, &TSaNumEdit::OnChange);
    QSignalSpy exits(edit, &TSaNumEdit::OnExit);
    key(Qt::Key_Tab);
    ASSERT_TRUE(other->hasFocus());
    EXPECT_EQ(edit->GetText(), u""_s);
    EXPECT_EQ(exits.count(), 1);
    // The clean-up on leaving changes the value without OnChange. A handler that needs the cleaned
    // value cannot wait for that signal.
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(SaNumEditTest, WithMinusOnlyALoneMinusSurvivesLeaving) {
    // Added to the existing options, because SetOptions replaces the whole set and would otherwise
    // switch off the arrow keys.
    edit->SetOptions(edit->Options() | eoMinusOnly);
    type(u"-"_s);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->GetText(), u"-"_s);
}

TEST_F(SaNumEditTest, OnExitSeesTheValueBeforeTheCleanUp) {
    type(u"-"_s);
    QString seen;
    // The handler runs while the field still holds the lone minus. Only after it returns is the
    // value emptied, so the order of signal and clean-up matters to handlers that check the value.
    QObject::connect(edit, &TSaNumEdit::OnExit, [&] { seen = edit->GetText(); });
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(seen, u"-"_s);
}

TEST_F(SaNumEditTest, TabSelectsAllAndLeavingDropsTheSelection) {
    edit->SetText(u"12"_s);
    other->SetText(u"34"_s);
    key(Qt::Key_Tab);
    // The selection on entry comes from AutoSelect and its removal on leaving from HideSelection,
    // both on by default.
    EXPECT_TRUE(other->HasSelection());
    EXPECT_FALSE(edit->HasSelection());
    other->SetHideSelection(false);
    QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(edit->hasFocus());
    // With HideSelection off, the field that was left keeps its selection.
    EXPECT_TRUE(other->HasSelection());
}

// When the whole window loses activation the field does lose the focus, but the user has not left
// it. Neither exit nor enter is reported and the selection stays. Only the caret goes, and it
// comes back with the window.
TEST_F(SaNumEditTest, ActivatingAnotherWindowIsNoExit) {
    edit->SetText(u"12"_s);
    edit->SelectAll();
    QSignalSpy exits(edit, &TSaNumEdit::OnExit);
    QSignalSpy enters(edit, &TSaNumEdit::OnEnter);
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_FALSE(edit->CaretExists());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The window may become active before the focus is back in the field, so this waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(enters.count(), 0);
    EXPECT_TRUE(edit->HasSelection());
    EXPECT_TRUE(edit->CaretExists());
}

TEST_F(SaNumEditTest, AClickClearsTheSelectionAndADoubleClickSelectsAll) {
    edit->SetText(u"123"_s);
    // The focus has to be elsewhere first, so that the click also enters the field. Entering by
    // mouse must not leave the number selected as entering by Tab does.
    other->setFocus(Qt::TabFocusReason);
    const QPoint inside = edit->rect().center();
    QSignalSpy clicks(edit, &TSaNumEdit::OnClick);
    QSignalSpy doubleClicks(edit, &TSaNumEdit::OnDblClick);
    QTest::mouseClick(edit, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_FALSE(edit->HasSelection());
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseDClick(edit, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(edit->HasSelection());
    EXPECT_EQ(doubleClicks.count(), 1);
    QTest::mouseClick(edit, Qt::LeftButton, {}, inside);
    // A further click clears the selection even though the field already had the focus.
    EXPECT_FALSE(edit->HasSelection());
}

TEST_F(SaNumEditTest, DraggingOverTheNumberSelectsAll) {
    edit->SetText(u"123"_s);
    key(Qt::Key_End);
    edit->repaint();  // the hit test uses where the number was last painted
    // BodyRect counts from the client area, while mouse positions count from the widget's corner.
    // The client area's offset, the border, makes up the difference.
    const QPoint onBody = edit->BodyRect().center() + edit->ClientRect().topLeft();
    // The number is right aligned, so a point near the left edge is well away from it.
    const QPoint beside(edit->ClientRect().left() + 3, onBody.y());
    QTest::mousePress(edit, Qt::LeftButton, {}, beside);
    QTest::mouseMove(edit, beside + QPoint(1, 0));
    // Moving with the button down is not enough. The selection comes when the pointer reaches the
    // number, and then all of it is selected.
    EXPECT_FALSE(edit->HasSelection());
    QTest::mouseMove(edit, onBody);
    EXPECT_TRUE(edit->HasSelection());
    QTest::mouseRelease(edit, Qt::LeftButton, {}, onBody);
}

TEST_F(SaNumEditTest, ArrowsMoveTheFocusOnlyWhenAsked) {
    key(Qt::Key_Down);
    // A focus move may be carried out from the event queue. Running the queue first keeps this
    // check from passing just because the move had not happened yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus());
    edit->SetArrowFocusMove(true);
    key(Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    other->SetArrowFocusMove(true);
    // Leaves only the Down direction, so Up must do nothing although ArrowFocusMove is on. Both
    // settings have to agree before an arrow moves the focus.
    other->SetOptions(eoArrowDown);
    QTest::keyClick(other, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_TRUE(other->hasFocus());
    other->SetOptions(eoArrowUp);
    QTest::keyClick(other, Qt::Key_Up);
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
}

TEST_F(SaNumEditTest, EnterBeepsOrMovesTheFocus) {
    key(Qt::Key_Return);
    // In a plain window Enter has nothing to trigger, so it is treated as a wrong key.
    EXPECT_EQ(edit->beeps, 1);
    edit->SetEnterFocusMove(true);
    key(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    // Moving on is a proper use of the key and adds no beep.
    EXPECT_EQ(edit->beeps, 1);
}

TEST(SaNumEditDialog, EnterReachesTheDefaultButtonUnlessEnterMovesTheFocus) {
    QDialog dialog;
    auto* edit = new BeepCountingEdit(&dialog);
    auto* ok = new QPushButton(u"OK"_s, &dialog);
    ok->move(0, 40);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    edit->SetEnterFocusMove(true);
    // With EnterFocusMove on, the field keeps Escape as well: it beeps, and the dialog stays open.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->beeps, 1);
    EXPECT_TRUE(dialog.isVisible());
    edit->SetEnterFocusMove(false);
    // With it off, Enter is passed on to the dialog, which presses its default button. The beep
    // count stays at 1, because the key found a use.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(edit->beeps, 1);
}

TEST(SaNumEditDialog, EachShowingOfADialogEntersTheFieldAfresh) {
    QDialog dialog;
    auto* edit = new TSaNumEdit(&dialog);
    QSignalSpy enters(edit, &TSaNumEdit::OnEnter);
    QSignalSpy exits(edit, &TSaNumEdit::OnExit);
    // The second round shows that hiding the dialog does not leave the field in the state of
    // having been entered.
    for (int showing = 1; showing <= 2; ++showing) {
        edit->SetText(u"3000"_s);
        dialog.show();
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_TRUE(QTest::qWaitFor([&] { return enters.count() == showing; }));
        EXPECT_TRUE(edit->HasSelection());
        // Drops the selection, so that finding one in the next round proves it was made again.
        QTest::keyClick(edit, Qt::Key_End);
        dialog.accept();
        // closing is no leaving: the bounds a dialog checks on exit stay unchecked
        EXPECT_EQ(exits.count(), 0);
    }
}

TEST_F(SaNumEditTest, KeyEventsReportEveryKey) {
    QSignalSpy downs(edit, &TSaNumEdit::OnKeyDown);
    QSignalSpy presses(edit, &TSaNumEdit::OnKeyPress);
    QSignalSpy ups(edit, &TSaNumEdit::OnKeyUp);
    type(u"1"_s);
    key(Qt::Key_Left);
    EXPECT_EQ(downs.count(), 2);
    // Left produces no character, so it is reported on the way down and up but not as a press.
    EXPECT_EQ(presses.count(), 1);
    EXPECT_EQ(ups.count(), 2);
    EXPECT_EQ(presses.at(0).at(0).value<QChar>(), u'1');
}

// --- layout in the field's own font ----------------------------------------
// Where things stand follows from the widths of the texts (LayoutNumEdit's
// rules are tested with fixed widths); the field must measure them in its
// own font, as its advance plus one pixel, whatever font the machine has.

struct PlaceCase {
    // Used only to name the case in a failure message.
    const char* name;
    TAlignment alignment;
    QString text;
    QString leftMark;
    QString rightMark;
    bool integerFixed;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class SaNumEditPlaceTest : public SaNumEditTest, public ::testing::WithParamInterface<PlaceCase> {};

// An empty text takes no room at all, not even the extra pixel. Otherwise an absent mark would
// shift the number by one.
int widthIn(const QFont& font, const QString& text) {
    return text.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(text) + 1;
}

TEST_P(SaNumEditPlaceTest, PutsTheNumberAndTheCaretWhereTheRulesSay) {
    const PlaceCase& c = GetParam();
    edit->SetAlignment(c.alignment);
    edit->SetLeftMark(c.leftMark);
    edit->SetRightMark(c.rightMark);
    edit->SetIntegerFixed(c.integerFixed);
    // Set in each case, but it affects the layout only together with IntegerFixed, where it makes
    // the reserved box "-0,000".
    edit->SetIntegerLength(4);
    edit->SetText(c.text);
    EXPECT_EQ(edit->height(), edit->LineHeight() + 4 + 4);  // line, margins, sunken border

    const QFont font = edit->font();
    NumEditMetrics m;
    m.clientWidth = edit->ClientRect().width();
    // With automatic height the client area is the line and the two margins, so the text starts at
    // 2 in all three vertical alignments, and m needs none set.
    m.clientHeight = edit->ClientRect().height();
    m.margins = QMargins(2, 2, 2, 2);
    m.lineHeight = edit->LineHeight();
    // The number as shown: an empty fixed field shows its zero.
    const QString shown = c.text.isEmpty() ? edit->Image() : c.text;
    if (!shown.isEmpty()) {               // the marks show only beside a number
        m.leftMark = widthIn(font, c.leftMark);
        m.rightMark = widthIn(font, c.rightMark);
    }
    // No case has fixed decimals, so what is shown is also what was typed.
    m.body = m.typed = widthIn(font, shown);
    m.box = c.integerFixed ? widthIn(font, u"-0,000"_s) : m.body;
    m.alignment = c.alignment;
    // The expected places come from the layout function itself. What is tested here is that the
    // field hands it the right widths, margins and alignment.
    const NumEditGeometry expected = LayoutNumEdit(m);
    EXPECT_EQ(edit->BodyRect(), expected.body);
    EXPECT_EQ(edit->CaretPoint(), expected.caret);
}

// The empty cases differ: with marks but no fixed flag nothing is shown and the marks take no
// room, while fixed integers show a zero inside the reserved box.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaNumEditPlaceTest,
    ::testing::Values(PlaceCase{"right", taRightJustify, u"5"_s, {}, {}, false},
                      PlaceCase{"right marked", taRightJustify, u"5"_s, u"￥"_s, u"円"_s, false},
                      PlaceCase{"left marked", taLeftJustify, u"5"_s, u"￥"_s, {}, false},
                      PlaceCase{"centre", taCenter, u"5"_s, u"￥"_s, u"円"_s, false},
                      PlaceCase{"empty with marks", taRightJustify, {}, u"￥"_s, u"円"_s, false},
                      PlaceCase{"integer fixed", taLeftJustify, u"7"_s, {}, {}, true},
                      PlaceCase{"integer fixed empty", taLeftJustify, {}, {}, {}, true}));

TEST_F(SaNumEditTest, TheCaretStaysAfterTheTypedDigitWhenDecimalsArePadded) {
    edit->SetDecimalFixed(true);
    edit->SetDecimalLength(2);
    type(u"1"_s);
    EXPECT_EQ(edit->Image(), u"1.00"_s);
    const QRect body = edit->BodyRect();
    EXPECT_EQ(body.width(), widthIn(edit->font(), u"1.00"_s));
    // The caret follows the typed 1 and not the padded zeros, since the next digit goes behind the
    // point only once a point is typed. It sits on the last pixel of the typed part, hence the -
    // 1.
    EXPECT_EQ(edit->CaretPoint().x(), body.x() + widthIn(edit->font(), u"1"_s) - 1);
}

TEST_F(SaNumEditTest, TheCaretLivesWithTheFocusAndWidensForABoldFont) {
    EXPECT_TRUE(edit->CaretExists());
    EXPECT_FALSE(other->CaretExists());
    EXPECT_EQ(edit->CaretWidth(), 1);
    edit->setFont(ipaGothic(true));
    EXPECT_EQ(edit->CaretWidth(), 2);
    // The caret's width follows the font, and changing the font must not lose the caret while the
    // field has the focus.
    EXPECT_TRUE(edit->CaretExists());
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(edit->CaretExists());
}

TEST_F(SaNumEditTest, AutoSizeFollowsTheFontAndTheMargins) {
    QFont big = ipaGothic();
    big.setPixelSize(24);
    edit->setFont(big);
    // 8 is the two default margins of 2 and a border of 2 above and below.
    EXPECT_EQ(edit->height(), edit->LineHeight() + 8);
    edit->SetTopMargin(5);
    edit->SetBottomMargin(-3);  // ignored
    // 5 + 2 + 4: the new top margin, the unchanged bottom margin and the border.
    EXPECT_EQ(edit->height(), edit->LineHeight() + 11);
    edit->SetAutoSize(false);
    edit->SetTopMargin(0);
    // Without AutoSize a new margin moves the text inside the field but leaves the height alone.
    EXPECT_EQ(edit->height(), edit->LineHeight() + 11);
}

TEST_F(SaNumEditTest, AutoWidthSizeHintFitsTheWidestValue) {
    edit->SetIntegerLength(4);
    edit->SetDecimalLength(0);
    edit->SetComma(false);
    edit->SetMinus(false);
    // The limits alone do not change the hint. The option is needed before the widest value
    // decides it.
    EXPECT_EQ(edit->sizeHint().width(), 121);
    edit->SetOptions(eoAutoWidthSize);
    // W("0000.") + margins 4 + 2 + border 4
    EXPECT_EQ(edit->sizeHint().width(), widthIn(edit->font(), u"0000."_s) + 4 + 2 + 4);
}

TEST_F(SaNumEditTest, InputStopRefusesDigitsThatWouldOverflow) {
    edit->resize(50, edit->height());
    // Without commas each digit adds the same 6 pixels, which keeps the sum below simple.
    edit->SetComma(false);
    edit->SetOptions(eoORInputStop);
    type(u"12345678"_s);
    // room: 46 - 4 - 4 = 38 pixels; five digits need 31, six need 37, seven 43
    EXPECT_EQ(edit->GetText(), u"123456"_s);
    // The seventh and the eighth digit are each refused, although the limit of nine digits is not
    // reached.
    EXPECT_EQ(edit->beeps, 2);
}

// --- painting ------------------------------------------------------------------

int countColour(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

TEST_F(SaNumEditTest, ASelectionIsOneHighlightedBlockOverMarksAndNumber) {
    edit->SetLeftMark(u"￥"_s);
    edit->SetText(u"1234"_s);
    edit->SelectAll();
    const QColor highlight = edit->palette().color(QPalette::Highlight);
    const QImage image = edit->grab().toImage();
    // the block: left mark and number, full line height, less the glyphs
    const int block = (13 + 31) * 13;
    // The block is 44 x 13 = 572 pixels: 13 for the mark, 12 plus one, and 31 for "1,234", five
    // times 6 plus one. The glyphs cover part of it, so the count lies below the full area but
    // above half. Highlighting the number alone or the whole field would miss these bounds in most
    // cases.
    EXPECT_GT(countColour(image, highlight), block / 2);
    EXPECT_LE(countColour(image, highlight), block);
}

TEST_F(SaNumEditTest, DisabledShowsNoHighlightAndTheDisabledColour) {
    edit->SetText(u"1234"_s);
    other->setFocus(Qt::TabFocusReason);
    // Selected after the focus has moved away, because leaving the field would have dropped the
    // selection.
    edit->SelectAll();
    edit->SetDisabledColor(Qt::red);
    edit->setEnabled(false);
    // Guards the next check: the selection still exists and is merely not painted.
    ASSERT_TRUE(edit->HasSelection());
    const QImage image = edit->grab().toImage();
    EXPECT_EQ(countColour(image, edit->palette().color(QPalette::Active, QPalette::Highlight)), 0);
    int reddish = 0;  // glyph edges are blended with the background
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Accepts strong red with little green and blue, so that blended edge pixels count as
            // well as pure ones.
            reddish += c.red() > 200 && c.green() < 120 && c.blue() < 120 ? 1 : 0;
        }
    }
    EXPECT_GT(reddish, 10);
}

// Disabled, the field keeps its background and draws the number in grey
// that reads on white; every pixel inside the border is one of the two or a
// blend of them.
TEST_F(SaNumEditTest, DisabledKeepsTheBackgroundAndDrawsGreyText) {
    edit->SetText(u"1234"_s);
    other->setFocus(Qt::TabFocusReason);
    edit->setEnabled(false);
    const QColor grey(0x80, 0x80, 0x80);
    // The invalid colour stands for a field with no colour of its own, which takes the palette's.
    // The yellow one checks that a colour set by code survives disabling too.
    for (const QColor& background : {QColor(), QColor(Qt::yellow)}) {
        edit->SetColor(background);
        // The base colour is read from the active group on purpose: the disabled group may hold
        // another shade, and the field must not switch to it.
        const QColor shown = background.isValid()
                                 ? background
                                 : edit->palette().color(QPalette::Active, QPalette::Base);
        // Only the client area is grabbed, as the border has colours of its own.
        const QImage image = edit->grab(edit->ClientRect()).toImage();
        int foreign = 0;
        int darkestRed = 255;  // the glyphs' cores come near the grey
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                darkestRed = std::min(darkestRed, c.red());
                // The order of the two ends varies by channel: on yellow, red runs from 0x80 up to
                // 255, but blue from 0x80 down to 0.
                const auto between = [](int v, int a, int b) {
                    return v >= std::min(a, b) && v <= std::max(a, b);
                };
                foreign += between(c.red(), grey.red(), shown.red()) &&
                                   between(c.green(), grey.green(), shown.green()) &&
                                   between(c.blue(), grey.blue(), shown.blue())
                               ? 0
                               : 1;
            }
        }
        EXPECT_EQ(foreign, 0) << shown.name().toStdString();
        // More than half is plain background, so the number was not drawn on a block of another
        // colour.
        EXPECT_GT(countColour(image, shown), image.width() * image.height() / 2);
        // Without this an empty field would pass, since background alone counts as no foreign
        // pixel. Red can serve for both backgrounds because it falls toward 0x80 on each.
        EXPECT_LE(darkestRed, 0x90) << shown.name().toStdString();
    }
}

TEST_F(SaNumEditTest, AnEmptyValueDrawsNeitherNumberNorMarks) {
    edit->SetLeftMark(u"￥"_s);
    edit->SetRightMark(u"円"_s);
    other->setFocus(Qt::TabFocusReason);  // no caret
    const QImage image = edit->grab(edit->ClientRect()).toImage();
    // One pixel in another colour fails this, so a caret, a mark or a stray zero would show.
    EXPECT_EQ(countColour(image, edit->palette().color(QPalette::Base)),
              image.width() * image.height());
}

}  // namespace
}  // namespace kobaru
