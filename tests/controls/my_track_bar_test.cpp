// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/my_track_bar.h"

#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace kobaru {
namespace {

// Knows where its thumb is, to grab it as a user would.
class ProbeTrackBar : public TMyTrackBar {
  public:
    using TMyTrackBar::TMyTrackBar;

    // initStyleOption is protected in QSlider, which is why a subclass asks. It copies the current
    // range, position and size into the option, so the result holds only until the bar moves or is
    // resized and must be fetched again after that. The point is in the bar's own coordinates, as
    // the QTest mouse functions expect.
    QPoint thumbCentre() {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this)
            .center();
    }
};

// The quality bar of the detail dialog: 0 to 100, page size 1.
class MyTrackBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bar = std::make_unique<ProbeTrackBar>();
        bar->SetMax(100);
        bar->SetFrequency(10);
        bar->SetPageSize(1);
        bar->SetThumbLength(10);
        // The maximum has to be raised first: the default of 10 would clamp 70, just as 150 is
        // clamped to 100 further down.
        bar->SetPosition(70);
        bar->resize(145, bar->sizeHint().height());
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(bar.get()));
        // The recorders are connected after the position has been set, so the change to 70 is not
        // recorded and each test begins with an empty list.
        bar->setFocus();
        // Every event in order, with the position it saw.
        QObject::connect(bar.get(), &TMyTrackBar::OnChange,
                         [this] { events << QStringLiteral("change %1").arg(bar->Position()); });
        QObject::connect(bar.get(), &TMyTrackBar::OnMouseUp,
                         [this] { events << QStringLiteral("mouse up %1").arg(bar->Position()); });
        QObject::connect(bar.get(), &TMyTrackBar::OnKeyUp,
                         [this] { events << QStringLiteral("key up %1").arg(bar->Position()); });
    }

    std::unique_ptr<ProbeTrackBar> bar;
    // Entries read "change 71" or "mouse up 71". The number is read back from the bar inside the
    // handler, so an entry also proves that the new position was in place before the signal went
    // out.
    QStringList events;
};

// Sends one wheel event straight to the bar, whether or not it has the focus. The turn is in the
// vertical angle delta, where 120 is one notch, and the pixel delta stays empty. sendEvent returns
// after the event has been handled, so callers can check the result at once.
void turnWheel(TMyTrackBar* bar, int delta) {
    const QPointF pos = bar->rect().center();
    QWheelEvent event(pos, bar->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &event);  // to the widget under the pointer
}

TEST_F(MyTrackBarTest, ADragChangesOnTheWayAndReleasesOnceAtTheEnd) {
    const QPoint start = bar->thumbCentre();
    QTest::mousePress(bar.get(), Qt::LeftButton, {}, start);
    // Five moves of 4 pixels each. The release comes at the point of the last move, so it adds no
    // further change.
    for (int dx = 4; dx <= 20; dx += 4) {
        QTest::mouseMove(bar.get(), start + QPoint(dx, 0));
    }
    QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, start + QPoint(20, 0));
    // Two changes and the release are the least that shows changes arriving during the drag and
    // not only at its end.
    ASSERT_GE(events.size(), 3);
    // The entry is built from the final position, so this also fails if the release was reported
    // with an older one.
    EXPECT_EQ(events.count(QStringLiteral("mouse up %1").arg(bar->Position())), 1);
    EXPECT_TRUE(events.last().startsWith(QStringLiteral("mouse up")));
    EXPECT_GT(bar->Position(), 70);
    // each position reached was reported, in increasing order
    int previous = 70;
    // Stops before the last entry. That is the release, which repeats the last position and would
    // fail the strict comparison.
    for (int i = 0; i + 1 < events.size(); ++i) {
        // The number is what follows the last space, so "change 74" gives 74.
        const int position = events[i].section(u' ', -1).toInt();
        EXPECT_GT(position, previous) << events[i].toStdString();
        previous = position;
    }
}

TEST_F(MyTrackBarTest, AClickOnTheChannelMovesThenReleases) {
    const QPoint right(bar->width() - 3, bar->thumbCentre().y());
    // The click lands far to the right of the thumb, yet the position goes from 70 to 71 only: the
    // channel moves by the page size of 1 and not to the pointer.
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, right);
    EXPECT_EQ(events, (QStringList{QStringLiteral("change 71"), QStringLiteral("mouse up 71")}));
}

TEST_F(MyTrackBarTest, AnArrowKeyChangesOnceAndReleasesOnce) {
    QTest::keyClick(bar.get(), Qt::Key_Right);
    EXPECT_EQ(events, (QStringList{QStringLiteral("change 71"), QStringLiteral("key up 71")}));
}

TEST_F(MyTrackBarTest, EveryKeyReleaseIsReportedButARepeatOnlyOnce) {
    QTest::keyClick(bar.get(), Qt::Key_Shift);
    QTest::keyPress(bar.get(), Qt::Key_Left);
    QTest::keyRelease(bar.get(), Qt::Key_Left, {}, -1);
    // The last argument marks the release as an auto-repeat, the kind a held key produces.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(bar.get(), &repeatUp);
    // The two are Shift and the real release of Left. The filter leaves out the change that Left
    // causes, and the repeated release must add nothing.
    EXPECT_EQ(events.filter(QStringLiteral("key up")).size(), 2);
}

TEST_F(MyTrackBarTest, SettingThePositionFromCodeChangesOnlyOnARealChange) {
    bar->SetPosition(70);
    EXPECT_TRUE(events.isEmpty());
    // 150 is clamped to the maximum of 100, and the change reports the clamped value. Setting 100
    // afterwards is therefore no change.
    bar->SetPosition(150);
    EXPECT_EQ(events, QStringList{QStringLiteral("change 100")});
    bar->SetPosition(100);
    EXPECT_EQ(events.size(), 1);
}

TEST_F(MyTrackBarTest, AHandledWheelLeavesThePosition) {
    QSignalSpy wheels(bar.get(), &TMyTrackBar::OnMouseWheel);
    QSignalSpy downs(bar.get(), &TMyTrackBar::OnMouseWheelDown);
    const auto turn = [&](int delta) { turnWheel(bar.get(), delta); };
    turn(-120);
    EXPECT_EQ(wheels.count(), 1);
    EXPECT_EQ(downs.count(), 1);
    EXPECT_NE(bar->Position(), 70);  // nobody handled it: the slider scrolled

    const int before = bar->Position();
    // The handler answers through the pointer, so it must run directly during the event. A handled
    // turn stops both the scrolling and the more specific OnMouseWheelDown, whose count stays at
    // 1.
    QObject::connect(bar.get(), &TMyTrackBar::OnMouseWheel,
                     [](Qt::KeyboardModifiers, int, QPoint, bool* handled) { *handled = true; });
    turn(-120);
    EXPECT_EQ(bar->Position(), before);
    EXPECT_EQ(downs.count(), 1);
}

TEST(MyTrackBar, TheWheelWorksOnlyTheFocusedBar) {
    QWidget window;
    auto* focused = new TMyTrackBar(&window);
    auto* under = new TMyTrackBar(&window);  // under the pointer, without the focus
    under->move(0, 40);
    for (TMyTrackBar* bar : {focused, under}) {
        // 5 is the middle of the default range 0 to 10, so a turn in either direction has room to
        // show.
        bar->SetPosition(5);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    focused->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused->hasFocus(); }));

    QSignalSpy underWheels(under, &TMyTrackBar::OnMouseWheel);
    QSignalSpy underChanges(under, &TMyTrackBar::OnChange);
    turnWheel(under, -120);
    EXPECT_EQ(under->Position(), 5);
    // Without the focus the bar does not even report the wheel, so a handler could not act on it
    // either.
    EXPECT_EQ(underWheels.count(), 0);
    EXPECT_EQ(underChanges.count(), 0);
    EXPECT_TRUE(focused->hasFocus());

    QSignalSpy focusedWheels(focused, &TMyTrackBar::OnMouseWheel);
    // The same turn on the focused bar does move it, which shows that the first half did not pass
    // merely because the event had no effect.
    turnWheel(focused, -120);
    EXPECT_EQ(focusedWheels.count(), 1);
    EXPECT_NE(focused->Position(), 5);
}

TEST(MyTrackBar, HasTheTrackBarDefaults) {
    TMyTrackBar bar;
    EXPECT_EQ(bar.orientation(), Qt::Horizontal);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 10);
    EXPECT_EQ(bar.PageSize(), 2);
    EXPECT_EQ(bar.Frequency(), 1);
    EXPECT_EQ(bar.tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(bar.ThumbLength(), 20);
}

}  // namespace
}  // namespace kobaru
