/*
 * Drives the size dialog as a user would, with clicks on its arrows and buttons and keys in its
 * field, and checks what reaches the window that opened it. A test puts a size into the opener's
 * field, opens the dialog, changes the number and then accepts or cancels. The arrows have guards
 * of their own, while the range 8 to 3999 is applied when the field is left or the dialog
 * accepted. OK writes to the opener only, and cancelling writes nothing. Errors are read from the
 * recorded messages.
 */
#include "ui/size_form.h"
#include "controls/sa_num_edit.h"
#include "dialog_test.h"
#include "ui/config_form.h"
#include "ui/spin_button.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

namespace kobaru {
namespace {

using testing::DialogTest;

class SizeFormTest : public DialogTest {
  protected:
    TSizeForm* dialog() const { return forms().SizeForm; }
    TSaNumEdit* field() const { return dialog()->SaNumEdit1; }

    // The main window's field is filled and the opener named before the dialog is shown, because
    // the dialog takes its size from there and hands it back there. A failed assertion here ends
    // only this helper, not the calling test.
    void openFromMain(const QString& size) {
        main->SaNumEdit1->SetText(size);
        dialog()->OpenedFrom = TSizeForm::Opener::MainForm;
        openDialog(dialog());
        ASSERT_TRUE(field()->hasFocus());
    }
    // Place 0 is the thousands and 3 the ones, the same order as the Place enum below. Other
    // values would read past the array.
    TSpinButton* spin(int place) const {
        TSpinButton* const spins[] = {dialog()->SpinButton1, dialog()->SpinButton2,
                                      dialog()->SpinButton3, dialog()->SpinButton4};
        return spins[place];
    }
};

TEST_F(SizeFormTest, ArrowsStepTheirDigitWithinTheirGuards) {
    enum Place { thousands, hundreds, tens, ones };
    struct Case {
        const char* before;
        Place place;
        bool up;
        const char* after;
    };
    // A step up that would pass 3999 is refused, not cut: 3950 + 100 = 4050, so 3950 stays. A step
    // down needs at least the digit's own value: 99 stays at the hundreds, but 1005 - 1000 gives
    // 5, although that is below 8. Only the ones arrow keeps to the lower bound, so 5 stepped down
    // becomes 8.
    const Case cases[] = {
        {"2999", thousands, true, "3999"}, {"3000", thousands, true, "3000"},
        {"999", thousands, false, "999"},  {"1005", thousands, false, "5"},
        {"3899", hundreds, true, "3999"},  {"3950", hundreds, true, "3950"},
        {"150", hundreds, false, "50"},    {"99", hundreds, false, "99"},
        {"3989", tens, true, "3999"},      {"3995", tens, true, "3995"},
        {"15", tens, false, "5"},          {"9", tens, false, "9"},
        {"3998", ones, true, "3999"},      {"3999", ones, true, "3999"},
        {"9", ones, false, "8"},           {"8", ones, false, "8"},
        {"5", ones, false, "8"},           {"160", ones, false, "159"},
    };
    openFromMain(QStringLiteral("160"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + (c.up ? " up " : " down ") +
                     std::to_string(int(c.place)));
        field()->SetText(QString::fromLatin1(c.before));
        TSpinButton* pair = spin(c.place);
        click(c.up ? pair->upButton() : pair->downButton());
        EXPECT_EQ(field()->GetText(), QString::fromLatin1(c.after));
        EXPECT_TRUE(field()->hasFocus());  // the arrows never take the focus
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(SizeFormTest, LeavingTheFieldAppliesTheBounds) {
    openFromMain(QStringLiteral("1005"));
    // 1005 - 1000 = 5, a value below the lower bound that the arrow lets through.
    click(spin(0)->downButton());
    EXPECT_EQ(field()->GetText(), QStringLiteral("5"));  // until the field is left
    QTest::keyClick(field(), Qt::Key_Tab);
    EXPECT_FALSE(field()->hasFocus());
    EXPECT_EQ(field()->GetText(), QStringLiteral("8"));

    field()->setFocus();
    field()->SetText(QStringLiteral("9999"));
    QTest::keyClick(field(), Qt::Key_Tab);
    EXPECT_EQ(field()->GetText(), QStringLiteral("3999"));
}

TEST_F(SizeFormTest, OkPassesTheBoundedSizeToTheMainWindowByMouseOrEnter) {
    for (const bool byMouse : {true, false}) {
        SCOPED_TRACE(byMouse ? "mouse" : "Enter");
        openFromMain(QStringLiteral("160"));
        // The typed digits have to replace the 160 rather than join it, which the next assertion
        // makes sure of before the bound is tested.
        QTest::keyClicks(field(), QStringLiteral("4500"));
        ASSERT_EQ(field()->GetText(), QStringLiteral("4500"));
        if (byMouse) {
            click(dialog()->BitBtn1);  // the focus leaves the field first
        } else {
            QTest::keyClick(field(), Qt::Key_Return);
        }
        EXPECT_FALSE(dialog()->isVisible());
        EXPECT_EQ(dialog()->result(), QDialog::Accepted);
        EXPECT_EQ(main->SaNumEdit1->GetText(), QStringLiteral("3999"));
    }
}

TEST_F(SizeFormTest, OpensCentredOverTheMainWindowWithItsSize) {
    main->move(40, 500);
    openFromMain(QStringLiteral("640"));
    EXPECT_EQ(field()->GetText(), QStringLiteral("640"));
    const QPoint offset = centreOf(dialog()) - centreOf(main);
    // The sum of both distances may be 2 pixels, which leaves room for halves lost in centring.
    EXPECT_LE(offset.manhattanLength(), 2);
}

TEST_F(SizeFormTest, CancelWritesNothing) {
    openFromMain(QStringLiteral("640"));
    // 640 + 100 = 740 changes the dialog's field, so the 640 found in the main window at the end
    // shows that Cancel did not pass it on.
    click(spin(1)->upButton());
    ASSERT_EQ(field()->GetText(), QStringLiteral("740"));
    click(dialog()->BitBtn2);
    EXPECT_EQ(dialog()->result(), QDialog::Rejected);
    EXPECT_EQ(main->SaNumEdit1->GetText(), QStringLiteral("640"));
}

TEST_F(SizeFormTest, AnEmptyFieldIsReportedAndPassesNothing) {
    openFromMain(QStringLiteral("640"));
    field()->SetText(QString());
    // The ones arrow needs a number to step from. The empty text gives an error quoting it as ''
    // and the field stays empty.
    click(spin(3)->upButton());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("'' は整数ではありません."));
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(field()->GetText(), QString());

    // Clicking OK leaves the field (one report) and keeps the dialog open.
    click(dialog()->BitBtn1);
    // The report can arrive after the click has returned, so it is waited for. The count is taken
    // again later to catch a third one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages.size() == 2; }));
    QCoreApplication::processEvents();  // nothing more is on its way
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(main->SaNumEdit1->GetText(), QStringLiteral("640"));
    dialog()->reject();
}

// The detail dialog opens the size dialog over itself; the size goes back
// to the detail dialog only. Meanwhile the detail dialog is blocked: a click
// on its ｷｬﾝｾﾙ, delivered as the platform delivers it, does nothing, and when
// the platform activates it (as a window manager does on a click) the size
// dialog takes the keyboard back.
TEST_F(SizeFormTest, OpenedFromTheDetailDialogWritesIntoItsField) {
    main->SaNumEdit1->SetText(QStringLiteral("160"));
    TConfigForm* config = forms().ConfigForm;
    openDialog(config);
    bool sawDialog = false;
    // Queued before the click on Button1, which does not return until the size dialog is closed.
    // Everything done to that dialog has to happen inside this callback.
    QTimer::singleShot(0, [&] {
        sawDialog = becomesActive(dialog());
        if (sawDialog) {
            const QPoint cancel = config->BitBtn2->mapTo(config, config->BitBtn2->rect().center());
            QTest::mouseClick(config->windowHandle(), Qt::LeftButton, {}, cancel);
            QSignalSpy focusMoves(qApp, &QGuiApplication::focusWindowChanged);
            config->activateWindow();
            // Two focus changes are needed, one to the detail dialog and one back. Asking only for
            // the active window could succeed at once, before the activation had taken effect.
            const bool handedBack = QTest::qWaitFor([&] {
                return focusMoves.count() >= 2 && QApplication::activeWindow() == dialog();
            });
            // The flag now gathers all the checks. The detail dialog still being visible shows
            // that the click on its BitBtn2 had no effect.
            sawDialog = handedBack && config->isVisible() && dialog()->isVisible() &&
                        (centreOf(dialog()) - centreOf(config)).manhattanLength() <= 2 &&
                        field()->GetText() == QLatin1String("160");
            click(spin(2)->upButton());
            click(dialog()->BitBtn1);
        } else {
            // Closes the size dialog even when it did not become active, so that the click below
            // can return and the test can fail.
            dialog()->reject();
        }
    });
    click(config->Button1);
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(config->SaNumEdit1->GetText(), QStringLiteral("170"));
    EXPECT_EQ(main->SaNumEdit1->GetText(), QStringLiteral("160"));
    config->reject();
}

}  // namespace
}  // namespace kobaru
