// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kobaru {

// Refuses (ConversionError, a bad HEIF or AVIF picture of `format`) a file
// whose primary image is a grid with tiles that do not make up its picture:
// tiles of different sizes, too small to cover it, or so large that a whole
// row or column of them lies past its edge. libheif takes each tile's size
// from its ispe property and allocates the picture by it, so a tile that
// claims 65535 x 65535 in a grid of 1024 x 1024 would cost gigabytes and
// give a picture black where the tiles do not reach. Only the boxes are read
// (meta: pitm, iinf, iloc, idat, iref, iprp); a file whose boxes cannot be
// followed is left to libheif.
void checkHeifGridTiles(const QByteArray& bytes, const QString& format);

// The size the primary image's ispe property gives, read from the boxes
// alone; nothing when they cannot be followed or hold none.
struct HeifImageSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};
std::optional<HeifImageSize> heifPrimaryImageSize(const QByteArray& bytes);

}  // namespace kobaru
