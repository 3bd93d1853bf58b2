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
// page, a file that is there.
TEST_F(AboutFormTest, TheMakersNameOpensItsPageAndTheDialogStays) {
    QList<QUrl> opened;
    const UrlOpenerOverride opener([&](const QUrl& address) { opened << address; });
    TAboutForm* about = forms().AboutForm;
    main->move(-150, 700);  // partly off the screen
    openDialog(about);
    EXPECT_LE((centreOf(about) - centreOf(main)).manhattanLength(), 2);

    click(about->Label15);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], HelpViewer::contentsPageAddress());
    EXPECT_TRUE(QFileInfo(opened[0].toLocalFile()).isFile());
    EXPECT_TRUE(about->isVisible());

    QTest::keyClick(about, Qt::Key_Return);
    EXPECT_FALSE(about->isVisible());
}

// The details name the licence and carry the acknowledgement libjpeg's
// licence asks for in the documentation.
TEST_F(AboutFormTest, TheDetailsShowTheLicenceAndTheJpegGroupsAcknowledgement) {
    std::vector<ShownMessage> shown;
    const MessageBoxOverride boxes(
        [&](QWidget*, const ShownMessage& message) { shown.push_back(message); });
    TAboutForm* about = forms().AboutForm;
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
