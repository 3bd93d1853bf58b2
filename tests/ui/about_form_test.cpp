#include "ui/about_form.h"
#include "dialog_test.h"
#include "ui/help_viewer.h"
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
    TAboutForm* about = main->aboutDialog;
    main->move(-150, 700);  // partly off the screen
    openDialog(about);
    EXPECT_LE((centreOf(about) - centreOf(main)).manhattanLength(), 2);

    click(about->makerLink);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], HelpViewer::contentsPageAddress());
    EXPECT_TRUE(QFileInfo(opened[0].toLocalFile()).isFile());
    EXPECT_TRUE(about->isVisible());

    QTest::keyClick(about, Qt::Key_Return);
    EXPECT_FALSE(about->isVisible());
}

}  // namespace
}  // namespace kobaru
