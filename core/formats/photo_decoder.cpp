// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/photo_decoder.h"

#include "core/formats/bmp_decoder.h"
#include "core/base/conversion_error.h"
#include "core/formats/gif_decoder.h"
#include "core/formats/heif_decoder.h"
#include "core/formats/jpeg_decoder.h"
#include "core/base/photo_metadata.h"
#include "core/formats/png_decoder.h"
#include "core/formats/split_decode.h"
#include "core/formats/tiff_decoder.h"
#include "core/formats/webp_decoder.h"
#include "files/memory_info.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace kobaru {

// Recognises a photo by its leading bytes, opens the decoder for its format and drives it through
// to a Picture. decodePhoto() opens the decoder and passes it to decodeWhole(), which calls
// start(), checks the memory for the pixels, allocates them and has readAll() fill them. That
// order matters: size and palette are asked for only once the decoder has started, and nothing is
// allocated before the check. The PhotoDecoder methods here are the base's shared parts and its
// defaults for decoders that cannot split their work.
void checkPictureSize(std::int64_t width, std::int64_t height) {
    // Comes first because the casts below would turn a negative side into a huge unsigned number.
    // A side of 0 passes both checks.
    if (width < 0 || height < 0) {
        throw ConversionError(Failure{
            FailureKind::InvalidSize, {}, 0, 0, QStringLiteral("%1 × %2").arg(width).arg(height)});
    }
    // Widened to 64 bits before multiplying. 32768 x 32768 is exactly the limit and passes; 32769
    // x 32768 throws.
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) >
        kMaxPicturePixels) {
        throw ConversionError(Failure{FailureKind::PictureTooLarge,
                                      {},
                                      0,
                                      0,
                                      QStringLiteral("%1 × %2").arg(width).arg(height)});
    }
}

int PhotoDecoder::orientation() const {
    return photoOrientation(markers());
}

// Without a limit the system is asked anew on each call, so two checks during one decode can see
// different budgets.
std::uint64_t PhotoDecoder::budget() const {
    return options_.memoryLimit != 0 ? options_.memoryLimit : platform::availableMemoryBytes();
}

void PhotoDecoder::ensureMemoryFor(std::uint64_t bytes) const {
    if (bytes > budget()) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
}

// Goes with passesOverRowsCheaply(), which is false by default: a decoder that answers true there
// must override this and skipRows(), or it ends in a logic_error instead of the ConversionError of
// a bad file.
std::unique_ptr<PhotoDecoder> PhotoDecoder::secondDecoder() const {
    throw std::logic_error("this decoder cannot decode a picture in two parts");
}

void PhotoDecoder::skipRows(int count) {
    (void)count;
    throw std::logic_error("this decoder cannot pass over rows");
}

void PhotoDecoder::readAll(Picture& picture) {
    constexpr int kBatch = 16;
    std::uint8_t* const bits = picture.bits();
    const std::size_t stride = picture.stride();
    // Null means that no second decoder runs and the loop below reads every row. The callback
    // gives the address of row y inside the picture, so the second decoder's rows land in place
    // without a copy.
    const std::unique_ptr<SplitDecode> split =
        paletteOutput() ? nullptr
                        : SplitDecode::startIfWorthIt(*this, [bits, stride](int y) {
                              return bits + stride * static_cast<std::size_t>(y);
                          });
    std::array<std::uint8_t*, kBatch> rows{};
    while (rowsRead() < height()) {
        const int first = rowsRead();
        // The last batch is cut to what is left: of 100 rows read in full batches, the seventh
        // starts at 96 and asks for 4.
        int count = std::min(kBatch, height() - first);
        if (split) {
            count = split->claim(first, count);
            if (count == 0) {
                break;  // the rest are the second decoder's
            }
        }
        // Worked out afresh each time, since readRows() may give fewer rows than asked and the
        // next batch then starts at rowsRead(), not 16 further on.
        for (int i = 0; i < count; ++i) {
            rows[static_cast<std::size_t>(i)] = picture.row(first + i);
        }
        const int read = readRows(rows.data(), count);
        if (split) {
            split->decoded();
        }
        // With no row gained rowsRead() stands still, and going on would loop without end.
        if (read == 0) {
            break;
        }
    }
    if (split && split->finish()) {
        return;  // the second decoder read the file to its end
    }
    finish();
}

namespace {

// The size is compared first, so bytes too short to hold the prefix at that offset answer false
// and are not read past their end.
bool startsWith(const QByteArray& bytes, std::string_view prefix, qsizetype at = 0) {
    return bytes.size() >= at + static_cast<qsizetype>(prefix.size()) &&
           std::string_view(bytes.constData() + at, prefix.size()) == prefix;
}

}  // namespace

PhotoFormat photoFormatOf(const QByteArray& bytes) {
    using namespace std::string_view_literals;
    if (startsWith(bytes, "\xFF\xD8\xFF"sv)) {
        return PhotoFormat::Jpeg;
    }
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n"sv)) {
        return PhotoFormat::Png;
    }
    if (startsWith(bytes, "GIF87a"sv) || startsWith(bytes, "GIF89a"sv)) {
        return PhotoFormat::Gif;
    }
    // RIFF is a container that other kinds of file, such as WAV, use too; the form name after its
    // four-byte length decides.
    if (startsWith(bytes, "RIFF"sv) && startsWith(bytes, "WEBP"sv, 8)) {
        return PhotoFormat::Webp;
    }
    // The sv suffix keeps the zero byte in the comparison; as a plain C string "MM\0*" would end
    // after two letters. II and MM are the two byte orders, * marks classic TIFF and + BigTIFF.
    if (startsWith(bytes, "II*\0"sv) || startsWith(bytes, "MM\0*"sv) ||
        startsWith(bytes, "II+\0"sv) || startsWith(bytes, "MM\0+"sv)) {
        return PhotoFormat::Tiff;
    }
    // An ISO base media file: HEIC, HEIF and AVIF begin with their brands.
    if (startsWith(bytes, "ftyp"sv, 4)) {
        return PhotoFormat::Heif;
    }
    // Two bytes are a weak signature, so it is tried after the longer ones.
    if (startsWith(bytes, "BM"sv)) {
        return PhotoFormat::Bmp;
    }
    return PhotoFormat::Unknown;
}

std::unique_ptr<PhotoDecoder> openPhotoDecoder(const QByteArray& bytes,
                                               const DecodeOptions& options) {
    switch (photoFormatOf(bytes)) {
        case PhotoFormat::Heif:
            return openHeifDecoder(bytes, options);
        case PhotoFormat::Png:
            return openPngDecoder(bytes, options);
        case PhotoFormat::Webp:
            return openWebpDecoder(bytes, options);
        case PhotoFormat::Tiff:
            return openTiffDecoder(bytes, options);
        case PhotoFormat::Gif:
            return openGifDecoder(bytes, options);
        case PhotoFormat::Bmp:
            return openBmpDecoder(bytes, options);
        case PhotoFormat::Jpeg:
        case PhotoFormat::Unknown:
            break;
    }
    return std::make_unique<JpegDecoder>(bytes, options);
}

Picture decodeWhole(PhotoDecoder& decoder) {
    decoder.start();
    // For the picture's own pixels: 4000 x 3000 needs 36,000,000 bytes as RGB and 12,000,000 as
    // palette indices.
    decoder.ensureMemoryFor(static_cast<std::uint64_t>(decoder.width()) *
                            static_cast<std::uint64_t>(decoder.height()) *
                            (decoder.paletteOutput() ? 1u : 3u));
    // The palette may be the library's until the decode finishes: copied first.
    Picture picture =
        decoder.paletteOutput()
            ? Picture::palette(decoder.width(), decoder.height(), decoder.paletteEntries())
            : Picture::rgb(decoder.width(), decoder.height());
    decoder.readAll(picture);
    return picture;
}

Picture decodePhoto(const QByteArray& bytes, const DecodeOptions& options) {
    const std::unique_ptr<PhotoDecoder> decoder = openPhotoDecoder(bytes, options);
    return decodeWhole(*decoder);
}

}  // namespace kobaru
