// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture_image.h"

#include <cstring>

namespace kobaru {

// Copies a picture's pixels into a QImage with its own memory, palette pictures as indexed and
// others as 24-bit RGB; an empty picture gives a null image.
QImage toQImage(const Picture& picture) {
    if (picture.isEmpty()) {
        return {};
    }
    if (picture.format() == PixelFormat::Palette8) {
        QImage image(picture.width(), picture.height(), QImage::Format_Indexed8);
        QList<QRgb> colours;
        for (const Rgb& c : picture.paletteEntries()) {
            colours.append(qRgb(c.r, c.g, c.b));
        }
        // Every 8-bit index needs a colour: a palette of 16 gets 240 blacks.
        while (colours.size() < 256) {
            colours.append(qRgb(0, 0, 0));
        }
        image.setColorTable(colours);
        for (int y = 0; y < picture.height(); ++y) {
            std::memcpy(image.scanLine(y), picture.row(y), picture.stride());
        }
        return image;
    }
    QImage image(picture.width(), picture.height(), QImage::Format_RGB888);
    // Copied by rows because QImage aligns scan lines to four bytes: 5 RGB pixels take 15 bytes of
    // a 16-byte line.
    for (int y = 0; y < picture.height(); ++y) {
        std::memcpy(image.scanLine(y), picture.row(y), picture.stride());
    }
    return image;
}

}  // namespace kobaru
