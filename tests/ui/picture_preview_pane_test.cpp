// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture_preview_pane.h"
#include "dialog_test.h"
#include "ui/picture_file_dialog.h"
#include "reference_decode.h"
#include "test_pictures.h"

#include <QFileDialog>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QTimer>

namespace kobaru {
namespace {

using testing::gradientPicture;
using testing::jpegOf;
using testing::writeFile;

// Shows pictures of different shapes, then unusable paths, in one preview pane and reads back its
// pixmap and caption; then opens the picture file dialog and measures how far its centre lies from
// the main window's. The pane is shared by the whole first test, so each file replaces what the
// one before it left. Both tests depend on the event loop: the pane decodes in the background, and
// the dialog blocks its caller until a timer closes it.
TEST(PicturePreviewPaneTest, ShowsTheFittedPictureAndItsSizeOrNothing) {
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("wide.JPG"));
    const QString small = dir.filePath(QStringLiteral("small.jpg"));
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    writeFile(wide, jpegOf(gradientPicture(2000, 1000)));
    writeFile(small, jpegOf(gradientPicture(40, 30)));
    writeFile(broken, QByteArray("not a jpeg"));

    PicturePreviewPane pane;
    const auto show = [&pane](const QString& path) {
        pane.showFile(path);
        EXPECT_TRUE(QTest::qWaitFor([&pane] { return !pane.decodingInProgress(); }));
    };
    show(wide);
    // The longer side is brought to 160: 2000 x 1000 shrinks to 160 x 80, while the caption keeps
    // the size of the file's picture.
    EXPECT_EQ(pane.picture()->pixmap().size(), QSize(160, 80));
    EXPECT_EQ(pane.caption()->text(), QStringLiteral("2000 × 1000"));
    show(small);  // never enlarged
    EXPECT_EQ(pane.picture()->pixmap().size(), QSize(40, 30));

    // A PNG made by ImageMagick, as a screenshot folder holds them.
    const QString png = dir.filePath(QStringLiteral("shot.PNG"));
    // Needs the convert program on the machine that runs the test.
    testing::programOutput(QStringLiteral("convert"),
                           {QStringLiteral("-size"), QStringLiteral("300x600"),
                            QStringLiteral("gradient:red-blue"), png});
    show(png);
    EXPECT_EQ(pane.picture()->pixmap().size(), QSize(80, 160));
    EXPECT_EQ(pane.caption()->text(), QStringLiteral("300 × 600"));

    for (const QString& other : {broken, dir.path(), dir.filePath(QStringLiteral("gone.jpg"))}) {
        // This decode is not waited for. If its late result were still taken, the pixmap and
        // caption below would not be empty.
        pane.showFile(wide);  // replaced before it is shown
        show(other);
        EXPECT_TRUE(pane.picture()->pixmap().isNull());
        EXPECT_TRUE(pane.caption()->text().isEmpty());
    }
}

using PictureFileDialogTest = testing::DialogTest;

// The open-files dialog of the main window opens over it, not at the
// screen's corner.
TEST_F(PictureFileDialogTest, OpensCentredOverItsWindow) {
    main->move(200, 150);
    // Starts far off, so the last check fails if the timer never measured a dialog.
    QPoint offset(1000, 1000);
    auto* poll = new QTimer(main);
    QObject::connect(poll, &QTimer::timeout, main, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            offset = centreOf(dialog) - centreOf(main);
            dialog->reject();
        }
    });
    // Has to run before the next call, which does not return until the dialog is closed.
    poll->start(0);
    EXPECT_TRUE(choosePictureFiles(main, programFolder()).isEmpty());
    delete poll;
    // The sum of both distances: 1 and 1 pass, 2 and 1 fail.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

}  // namespace
}  // namespace kobaru
