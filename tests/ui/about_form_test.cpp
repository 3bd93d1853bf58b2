#include "ui/about_form.h"
#include "dialog_test.h"
#include "ui/url_opener.h"

#include <QLabel>
#include <QPushButton>

namespace kobaru {
namespace {

using testing::DialogTest;

using AboutFormTest = DialogTest;

TEST_F(AboutFormTest, TheMakersNameOpensTheWebPageAndTheDialogStays) {
    QList<QUrl> opened;
    const UrlOpenerOverride opener([&](const QUrl& address) { opened << address; });
    TAboutForm* about = forms().AboutForm;
    main->move(-150, 700);  // partly off the screen
    openDialog(about);
    EXPECT_LE((centreOf(about) - centreOf(main)).manhattanLength(), 2);

    click(about->Label15);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(QString::fromLatin1(kMakerWebAddress)));
    EXPECT_TRUE(about->isVisible());

    QTest::keyClick(about, Qt::Key_Return);
    EXPECT_FALSE(about->isVisible());
}

}  // namespace
}  // namespace kobaru
