// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/progress_dialog.h"
#include "uninstaller/message_boxes.h"
#include "uninstaller/texts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

// Drives the progress dialog with simulated keys and clicks, and checks the message boxes without
// showing them. The dialog has two states: until enterCompletedState is called it refuses to
// close, and from then on it offers a close button and a toggle for the details pane. Tests of the
// second state therefore call enterCompletedState first. Sizes are compared with values computed
// from the dialog's font or read from the dialog itself, so they hold for whatever font the
// machine has.
class ProgressDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dialog.setDisplayName(QStringLiteral("Kobaru 1.0"));
        dialog.show();
        // The visibility checks need a window that is really shown. A failed assertion here keeps
        // the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // These are the keys a plain QDialog acts on: Escape rejects it, and Return and Enter press
    // its default button.
    void pressKeys() {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        QTest::keyClick(&dialog, Qt::Key_Enter);
    }

    ProgressDialog dialog;
};

TEST_F(ProgressDialogTest, CannotBeClosedWhileThePhasesRun) {
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.closeButton()->isVisible());
    EXPECT_FALSE(dialog.detailsToggle()->isVisible());
    // The spy has to exist before the keys are pressed, or it would miss the signal.
    QSignalSpy finished(&dialog, &QDialog::finished);
    pressKeys();
    // QWidget::close returns false when the close event is ignored, so the dialog must turn down
    // this way out as well as the keys.
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(ProgressDialogTest, CompletedStateShowsCloseAndDetailsAndClosesOnEnter) {
    dialog.enterCompletedState();
    EXPECT_TRUE(dialog.CompletedFlag());
    EXPECT_EQ(dialog.closeButton()->text(), texts::kClose);
    EXPECT_TRUE(dialog.closeButton()->isVisible());
    EXPECT_TRUE(dialog.detailsToggle()->isVisible());
    EXPECT_EQ(dialog.nameLabel()->text(), QStringLiteral("Kobaru 1.0"));
    // The name and the status are separate labels that read as one sentence, which is why this
    // text starts with a particle.
    EXPECT_EQ(dialog.statusLabel()->text(), QStringLiteral("のアンインストールが完了しました。"));

    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::keyClick(&dialog, Qt::Key_Return);
    // Exactly one signal: Return must not close the dialog both as a key and as a press of the
    // default button.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ProgressDialogTest, CompletedDialogClosesOnEscapeAndOnTheButton) {
    dialog.enterCompletedState();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // Showing the dialog again keeps its completed state, so the button can be tried without a new
    // one.
    dialog.show();
    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ProgressDialogTest, DetailsToggleShowsTheWholePaneAndGoesBackExactly) {
    dialog.enterCompletedState();
    const QSize first = dialog.size();
    EXPECT_EQ(first, dialog.savedClientSize());
    // The geometry is relative to the dialog, so a top edge at or beyond its height lies below the
    // visible part. The pane exists all along; the toggle only changes the dialog's height.
    const QRect pane = dialog.detailsPane()->geometry();
    EXPECT_GE(pane.top(), first.height()) << "the pane starts out of sight";

    // The second round would reveal a size that drifts with each toggle.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(dialog.detailsToggle(), Qt::LeftButton);
        EXPECT_EQ(dialog.width(), first.width());
        // All of the pane, its last line included, and below it the same
        // margin as at its left.
        EXPECT_EQ(dialog.height(), pane.bottom() + 1 + pane.left());
        EXPECT_TRUE(dialog.rect().contains(pane));
        QTest::mouseClick(dialog.detailsToggle(), Qt::LeftButton);
        EXPECT_EQ(dialog.size(), first);
    }
}

TEST_F(ProgressDialogTest, LayoutFollowsTheDialogUnitsOfItsFont) {
    const DialogBaseUnits units = DialogBaseUnits::forFont(dialog.font());
    // The numbers are dialog units. The button ends at 153 + 50 = 203 and the pane at 7 + 196 =
    // 203, both 7 short of the width of 210. The pane starts at 123, below the collapsed height of
    // 117.
    EXPECT_EQ(dialog.savedClientSize(), QSize(units.toPixelsX(210), units.toPixelsY(117)));
    EXPECT_EQ(dialog.closeButton()->geometry(), units.toPixels(153, 7, 50, 14));
    EXPECT_EQ(dialog.detailsPane()->geometry(), units.toPixels(7, 123, 196, 83));
    EXPECT_EQ(dialog.font().pointSize(), 9);
}

TEST_F(ProgressDialogTest, DetailsLinesAreBuiltExactly) {
    dialog.AppendLogLine(texts::kFilePrefix, u"/opt/k/bin/kobaru"_s, texts::kDeleted);
    // A blank joins the three parts even after the backslash that ends this prefix.
    dialog.AppendLogLine(QStringLiteral("レジストリ HKEY_CURRENT_USER \\"),
                         u"Software\\Tessaline"_s, texts::kDeleteFailed);
    // The stored text ends its lines with CR LF, while the pane's plain text below has LF alone;
    // code that compares the two must allow for that.
    EXPECT_EQ(dialog.detailsText(),
              QStringLiteral("ファイル /opt/k/bin/kobaru を削除しました。\r\n"
                             "レジストリ HKEY_CURRENT_USER \\ Software\\Tessaline "
                             "の削除に失敗しました。\r\n"));
    EXPECT_EQ(dialog.detailsPane()->toPlainText(),
              QStringLiteral("ファイル /opt/k/bin/kobaru を削除しました。\n"
                             "レジストリ HKEY_CURRENT_USER \\ Software\\Tessaline "
                             "の削除に失敗しました。\n"));
}

TEST_F(ProgressDialogTest, MarkersShowTheirState) {
    const QImage pending = markerPicture(MarkerState::Pending, dialog.palette()).toImage();
    const QImage current = markerPicture(MarkerState::Current, dialog.palette()).toImage();
    const QImage done = markerPicture(MarkerState::Done, dialog.palette()).toImage();
    EXPECT_EQ(pending.size(), QSize(11, 8));
    EXPECT_NE(current, pending);
    EXPECT_NE(done, current);
    // QImage compares by pixels, so the inequalities above only show that the pictures differ;
    // this one pixel pins the color.
    EXPECT_EQ(current.pixelColor(0, 2), QColor(0x80, 0, 0)) << "dark red arrow shaft";
    dialog.setMarker(1, MarkerState::Done);
    EXPECT_EQ(dialog.marker(1), MarkerState::Done);
    // Setting marker 1 must leave its neighbor alone.
    EXPECT_EQ(dialog.marker(0), MarkerState::Pending);
}

TEST(MessageBoxes, ConfirmationAskesWithNoAsDefault) {
    const auto box = makeConfirmationBox(QStringLiteral("Kobaru"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Quillbay Uninstaller"));
    EXPECT_EQ(box->text(),
              QStringLiteral("Kobaru \nのアンインストールを実行してもよろしいですか？"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    // With No as the default, pressing Enter by reflex does not start the uninstall.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    // The ampersand makes Alt+Y the shortcut, which the end-to-end test presses to confirm.
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    // An empty name still leaves the blank and the line break in front of the question.
    EXPECT_EQ(makeConfirmationBox(QString())->text().left(2), QStringLiteral(" \n"));
}

// Started by itself, the uninstaller says how Kobaru came onto this machine
// and how it goes again: the menu entry or "/s" when scripts/install packed
// its list in, the install manifest after a bare "cmake --install".
TEST(MessageBoxes, AdviceSaysHowKobaruWasInstalledAndHowToRemoveIt) {
    // The installation folder is derived from this path by dropping bin/qbuninst: the advice names
    // /home/u/opt/kobaru.
    const QString program = u"/home/u/opt/kobaru/bin/qbuninst"_s;
    const QString packed = adviceText(program, true);
    EXPECT_TRUE(packed.startsWith(u"Kobaru は scripts/install で「/home/u/opt/kobaru」に"_s))
        << packed.toStdString();
    EXPECT_TRUE(packed.contains(u"「Kobaru のアンインストール」"_s));
    // The quotes keep the command usable in a shell when the path contains blanks.
    EXPECT_TRUE(packed.endsWith(u"\"/home/u/opt/kobaru/bin/qbuninst\" /s"_s));
    const QString bare = adviceText(program, false);
    EXPECT_TRUE(bare.startsWith(u"Kobaru は cmake --install で「/home/u/opt/kobaru」に"_s));
    // With -d '\n' xargs splits the manifest at line ends only, so file names with blanks stay
    // whole.
    EXPECT_TRUE(bare.endsWith(u"xargs -d '\\n' rm -f -- < install_manifest.txt"_s))
        << bare.toStdString();
    for (const QString& text : {packed, bare}) {
        EXPECT_FALSE(text.contains(u"コントロールパネル"_s));
    }
    const auto advice = makeAdviceBox(bare);
    EXPECT_EQ(advice->text(), bare);
    EXPECT_EQ(advice->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(advice->standardButtons(), QMessageBox::Ok);
}

TEST(MessageBoxes, ErrorTexts) {
    const auto error = makeErrorBox(ErrorNumber::Init, nullptr);
    EXPECT_EQ(error->text(), QStringLiteral("初期化に失敗しました。"));
    EXPECT_EQ(error->icon(), QMessageBox::Critical);
    EXPECT_EQ(error->windowTitle(), QStringLiteral("Quillbay Uninstaller"));
}

}  // namespace
}  // namespace qbuninst
