#include "ui/picture_preview_pane.h"
#include "dialog_test.h"
#include "test_pictures.h"

#include <QLabel>
#include <QPixmap>

namespace kobaru {
namespace {

using testing::gradientPicture;
using testing::jpegOf;
using testing::writeFile;

TEST(PicturePreviewPaneTest, ShowsTheFittedPictureAndItsSizeOrNothing) {
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("wide.JPG"));
    const QString small = dir.filePath(QStringLiteral("small.jpg"));
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    writeFile(wide, jpegOf(gradientPicture(2000, 1000)));
    writeFile(small, jpegOf(gradientPicture(40, 30)));
    writeFile(broken, QByteArray("not a jpeg"));

    PicturePreviewPane pane;
    pane.showFile(wide);
    EXPECT_EQ(pane.picture()->pixmap().size(), QSize(160, 80));
    EXPECT_EQ(pane.caption()->text(), QStringLiteral("2000 × 1000"));
    pane.showFile(small);  // never enlarged
    EXPECT_EQ(pane.picture()->pixmap().size(), QSize(40, 30));

    for (const QString& other : {broken, dir.path(), dir.filePath(QStringLiteral("gone.jpg"))}) {
        pane.showFile(wide);
        pane.showFile(other);
        EXPECT_TRUE(pane.picture()->pixmap().isNull());
        EXPECT_TRUE(pane.caption()->text().isEmpty());
    }
}

}  // namespace
}  // namespace kobaru
