// SPDX-License-Identifier: GPL-3.0-or-later
#include "unreadable_photos.h"

#include "test_pictures.h"
#include "tool_fixtures.h"

#include <QtEndian>

namespace kobaru::testing {
namespace {

// Fills a folder with small numbered photos and then overwrites numbers 5, 11 and 17 with files
// that cannot be decoded. The number alone decides a photo's name, padded to two digits (5 gives
// "p05.jpg"), so the list of names and the files written agree.
QString photoName(int number) {
    const QString base = QStringLiteral("p%1").arg(number, 2, 10, QLatin1Char('0'));
    switch (number) {
        case 11:
            return base + QStringLiteral(".png");
        case 17:
            return base + QStringLiteral(".bmp");
        default:
            return base + QStringLiteral(".jpg");
    }
}

}  // namespace

QStringList photoNames(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        names.append(photoName(i));
    }
    return names;
}

std::vector<UnreadablePhoto> writePhotosWithThreeUnreadable(const QString& folder, int count) {
    for (int i = 1; i <= count; ++i) {
        // Every number gets JPEG bytes here, even p11.png and p17.bmp, whose contents are replaced
        // below. Width and seed both follow `i`, so photo 5 is 45 x 30.
        writeFile(folder + u'/' + photoName(i), jpegOf(randomPicture(40 + i, 30, i)));
    }
    // Its start-of-image marker and the first table, then nothing usable.
    QByteArray damaged = jpegOf(randomPicture(45, 30, 5)).left(2);
    // With the two bytes kept above this makes a 4-byte file: a start marker followed at once by
    // the end marker, with no image between.
    damaged.append("\xFF\xD9", 2);
    writeFile(folder + QStringLiteral("/p05.jpg"), damaged);

    const ToolFixtures tools;
    tools.run(
        QStringLiteral("convert -size 51x30 gradient:red-blue full.png && "
                       "convert -size 57x30 gradient:red-blue -type Palette "
                       "-compress RLE bmp3:rle.bmp"));
    const QByteArray png = tools.read(QStringLiteral("full.png"));
    writeFile(folder + QStringLiteral("/p11.png"), png.left(png.size() / 2));
    // Cut before its last runs: a run-length BMP that ends above its picture.
    const QByteArray rle = tools.read(QStringLiteral("rle.bmp"));
    // Bytes 10 to 13 of a BMP hold the offset of its pixel data. Halving only what follows keeps
    // the headers and palette whole: with runs at 1078 in a file of 3078 bytes, 2078 are kept.
    const qsizetype runsAt = qFromLittleEndian<quint32>(rle.constData() + 10);
    writeFile(folder + QStringLiteral("/p17.bmp"), rle.left(runsAt + (rle.size() - runsAt) / 2));
    const QString unreadable = QStringLiteral("は壊れているか読めない ");
    return {{QStringLiteral("p05.jpg"), FailureKind::LibraryError, unreadable},
            {QStringLiteral("p11.png"), FailureKind::BadPicture, unreadable},
            {QStringLiteral("p17.bmp"), FailureKind::DataCutShort,
             QStringLiteral("は途中で切れています")}};
}

}  // namespace kobaru::testing
