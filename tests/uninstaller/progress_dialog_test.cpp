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

class ProgressDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dialog.setDisplayName(QStringLiteral("Kobaru 1.0"));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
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
    QSignalSpy finished(&dialog, &QDialog::finished);
    pressKeys();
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
    EXPECT_EQ(dialog.statusLabel()->text(), QStringLiteral("のアンインストールが完了しました。"));

    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ProgressDialogTest, CompletedDialogClosesOnEscapeAndOnTheButton) {
    dialog.enterCompletedState();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ProgressDialogTest, DetailsToggleGrowsBySeventyUnitsAndBackExactly) {
    dialog.enterCompletedState();
    const QSize first = dialog.size();
    EXPECT_EQ(first, dialog.savedClientSize());
    const int growth = DialogBaseUnits::forFont(QApplication::font()).toPixelsY(70);
    ASSERT_GT(growth, 0);
    const QRect pane = dialog.detailsPane()->geometry();
    EXPECT_GE(pane.top(), first.height()) << "the pane starts out of sight";

    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(dialog.detailsToggle(), Qt::LeftButton);
        EXPECT_EQ(dialog.size(), QSize(first.width(), first.height() + growth));
        EXPECT_LT(pane.top(), dialog.height()) << "the upper part of the pane shows";
        QTest::mouseClick(dialog.detailsToggle(), Qt::LeftButton);
        EXPECT_EQ(dialog.size(), first);
    }
}

TEST_F(ProgressDialogTest, LayoutFollowsTheDialogUnitsOfItsFont) {
    const DialogBaseUnits units = DialogBaseUnits::forFont(dialog.font());
    EXPECT_EQ(dialog.savedClientSize(), QSize(units.toPixelsX(210), units.toPixelsY(117)));
    EXPECT_EQ(dialog.closeButton()->geometry(), units.toPixels(153, 7, 50, 14));
    EXPECT_EQ(dialog.detailsPane()->geometry(), units.toPixels(7, 123, 196, 83));
    EXPECT_EQ(dialog.font().pointSize(), 9);
}

TEST_F(ProgressDialogTest, DetailsLinesAreBuiltExactly) {
    dialog.AppendLogLine(texts::kFilePrefix, u"/opt/k/bin/kobaru"_s, texts::kDeleted);
    dialog.AppendLogLine(QStringLiteral("レジストリ HKEY_CURRENT_USER \\"),
                         u"Software\\Tessaline"_s, texts::kDeleteFailed);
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
    EXPECT_EQ(current.pixelColor(0, 2), QColor(0x80, 0, 0)) << "dark red arrow shaft";
    dialog.setMarker(1, MarkerState::Done);
    EXPECT_EQ(dialog.marker(1), MarkerState::Done);
    EXPECT_EQ(dialog.marker(0), MarkerState::Pending);
}

TEST(MessageBoxes, ConfirmationAskesWithNoAsDefault) {
    const auto box = makeConfirmationBox(QStringLiteral("Kobaru"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Quillbay Uninstaller"));
    EXPECT_EQ(box->text(),
              QStringLiteral("Kobaru \nのアンインストールを実行してもよろしいですか？"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(makeConfirmationBox(QString())->text().left(2), QStringLiteral(" \n"));
}

TEST(MessageBoxes, AdviceAndErrorTexts) {
    const auto advice = makeAdviceBox();
    EXPECT_TRUE(
        advice->text().startsWith(QStringLiteral("アンインストールは、コントロールパネルの")));
    EXPECT_EQ(advice->windowModality(), Qt::ApplicationModal);
    const auto error = makeErrorBox(ErrorNumber::Init, nullptr);
    EXPECT_EQ(error->text(), QStringLiteral("初期化に失敗しました。"));
    EXPECT_EQ(error->icon(), QMessageBox::Critical);
    EXPECT_EQ(error->windowTitle(), QStringLiteral("Quillbay Uninstaller"));
}

}  // namespace
}  // namespace qbuninst
