// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_form.h"
#include "dialog_test.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"
#include "ui/url_opener.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace kobaru {
namespace {

using testing::DialogTest;

using AboutFormTest = DialogTest;

// Until the maker has a web address, the name opens the help's contents
// page in the program's own help window, never through the desktop.
TEST_F(AboutFormTest, TheMakersNameOpensItsPageAndTheDialogStays) {
    QList<QUrl> opened;
    const UrlOpenerOverride opener([&](const QUrl& address) { opened << address; });
    TAboutForm* about = main->aboutDialog;
    main->move(-150, 700);  // partly off the screen
    openDialog(about);
    EXPECT_LE((centreOf(about) - centreOf(main)).manhattanLength(), 2);

    click(about->makerLink);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(helpViewer().isShowing());
    EXPECT_TRUE(QFileInfo(HelpViewer::contentsPageAddress().toLocalFile()).isFile());
    EXPECT_TRUE(helpViewer().currentPage().endsWith(
        QFileInfo(HelpViewer::contentsPageAddress().toLocalFile()).fileName()))
        << helpViewer().currentPage().toStdString();
    helpViewer().quit();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->platformsLabel->text(), QStringLiteral("for Linux (Debian 12, Qt 6)."));

    QTest::keyClick(about, Qt::Key_Return);
    EXPECT_FALSE(about->isVisible());
}

// The details name the licence and carry the acknowledgement libjpeg's
// licence asks for in the documentation.
TEST_F(AboutFormTest, TheDetailsShowTheLicenceAndTheJpegGroupsAcknowledgement) {
    std::vector<ShownMessage> shown;
    const MessageBoxOverride boxes(
        [&](QWidget*, const ShownMessage& message) { shown.push_back(message); });
    TAboutForm* about = main->aboutDialog;
    openDialog(about);
    auto* details = about->findChild<QPushButton*>(QStringLiteral("licenceDetailsButton"));
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(about->rect().contains(details->geometry())) << "the button lies in the dialog";
    click(details);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("バージョン 3、またはそれ以降")));
    EXPECT_TRUE(shown[0].text.contains(
        QStringLiteral("based in part on the work of the Independent JPEG Group")));
    EXPECT_TRUE(about->isVisible());
    about->reject();
}

}  // namespace
}  // namespace kobaru
