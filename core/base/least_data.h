// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The fewest bytes of coded data a picture of a given size can take in each
// format, and the checks that refuse a file holding fewer before anything of
// the picture's size is allocated. A header of a few dozen bytes may claim a
// picture of gigabytes; without these checks a reader would allocate (and
// zero) all of it before finding that the data is missing. Each bound stays
// well under what the most compressible real file (one flat colour) takes,
// so only files that cannot be whole are refused.
namespace kobaru {

// Throws ConversionError (DataCutShort, naming `format`) when `available`
// bytes are fewer than `least`, the fewest a `width` x `height` picture of
// the format takes.
void requireLeastData(const QString& format, std::uint64_t available, std::uint64_t least,
                      std::int64_t width, std::int64_t height);

// JPEG: the bytes after the first scan's header must hold the picture's
// entropy-coded blocks. A Huffman-coded block takes two bits at the least
// (a DC code and an end of block; one and a raw bit in a progressive file's
// two DC scans); the bound allows an eighth of a bit. Arithmetic coding can
// code a flat picture in a few bytes whatever its size and is not bounded.
// Files whose markers cannot be followed are left to the library.
void checkJpegData(const QByteArray& bytes);

// PNG (whose header the library has read): the IDAT chunks must hold the
// picture's samples deflated, and deflate codes at most 258 bytes in two
// bits (1032:1).
void checkPngData(const QByteArray& bytes);

// GIF: the bytes after a frame's descriptor must hold its LZW codes, none of
// which stands for more than 4096 pixels.
void checkGifFrameData(std::uint64_t available, std::int64_t width, std::int64_t height);

// TIFF: the most bytes one byte of data can stand for once decompressed, by
// the file's compression code (1 for none).
std::uint64_t tiffMostExpansion(int compression);

}  // namespace kobaru
