/*
 * Keeps a JPEG as compressed bytes, as a decoded picture or as both, and goes from one to the
 * other through the C codec functions. Loading reads the header only; the pixels are decoded on
 * the first request, from the bytes and the current options. An assigned picture replaces the
 * bytes, which are then made by encoding when they are asked for. The flag holdsAssignedPicture_
 * tells such a picture from a decoded one that the bytes can give again. Codec and file failures
 * leave as ConversionError.
 */
#include "core/jpeg_image.h"

#include "core/conversion_error.h"
#include "core/jpeg_codec.h"
#include "platform/atomic_file.h"
#include "platform/file_reader.h"
#include "platform/memory_info.h"

#include <array>

namespace kobaru {
namespace {

[[noreturn]] void throwJpegError(const KobaruJpegStatus& status) {
    // Running out of memory has a text of its own, so it is sorted out before the general text
    // built from the library's code.
    if (status.out_of_memory) {
        throw ConversionError(texts::outOfMemory());
    }
    throw ConversionError(texts::jpegError(status.msg_code));
}

KobaruDecodeOptions codecOptions(JpegScale scale, JpegPerformance performance, bool smoothing,
                                 std::uint64_t budget) {
    KobaruDecodeOptions options{};
    // The enum's values are the denominators themselves: Quarter is 4, so each side comes out at
    // about a quarter.
    options.scale_denom = static_cast<int>(scale);
    options.block_smoothing = smoothing ? 1 : 0;
    options.best_speed = performance == JpegPerformance::BestSpeed ? 1 : 0;
    options.max_memory = static_cast<unsigned long>(budget);
    return options;
}

}  // namespace

QByteArray readJpegFile(const QString& path) {
    QByteArray bytes;
    switch (platform::readWholeFile(path, bytes)) {
        case platform::ReadResult::Read:
            break;
        case platform::ReadResult::CannotOpen:
            throw ConversionError(texts::cannotOpen(path));
        case platform::ReadResult::ReadFailed:
            throw ConversionError(texts::readError());
    }
    return bytes;
}

void JpegImage::loadFromFile(const QString& path) {
    loadFromBytes(readJpegFile(path));
}

void JpegImage::loadFromBytes(QByteArray bytes) {
    bytes_ = std::move(bytes);
    // The old header and picture go before the new header is read, so a throw from readHeader()
    // leaves a size of 0 x 0 and nothing of the previous file.
    hasHeader_ = false;
    header_ = {};
    holdsAssignedPicture_ = false;
    picture_.reset();
    if (!bytes_.isEmpty()) {
        readHeader();
    }
}

void JpegImage::readHeader() {
    // A budget of 0 leaves the library's own memory limit in place; the budget of a decode is
    // worked out in decode().
    const KobaruDecodeOptions options =
        codecOptions(options_.scale, options_.performance, options_.smoothing, 0);
    KobaruJpegHeader header{};
    KobaruJpegStatus status{};
    if (!kobaru_jpeg_read_header(reinterpret_cast<const unsigned char*>(bytes_.constData()),
                                 static_cast<size_t>(bytes_.size()), &options, &header, &status)) {
        throwJpegError(status);
    }
    // These are the sizes after scaling. decode() allocates by them and hands them to the codec as
    // the expected size, so they must belong to the current scale.
    header_.width = header.output_width;
    header_.height = header.output_height;
    header_.palette = header.palette_output != 0;
    header_.progressive = header.progressive != 0;
    header_.components = header.num_components;
    hasHeader_ = true;
}

int JpegImage::width() const {
    return picture_ ? picture_->width() : header_.width;
}

int JpegImage::height() const {
    return picture_ ? picture_->height() : header_.height;
}

void JpegImage::dropPicture() {
    // An assigned picture has no source bytes to be decoded from again, so a change of options
    // must not discard it.
    if (!holdsAssignedPicture_) {
        picture_.reset();
    }
}

void JpegImage::setScale(JpegScale scale) {
    if (options_.scale != scale) {
        options_.scale = scale;
        dropPicture();
        // The output size depends on the scale, so the header is read again. The other two setters
        // leave the size alone and only drop the picture.
        if (hasHeader_) {
            readHeader();
        }
    }
}

void JpegImage::setPerformance(JpegPerformance performance) {
    if (options_.performance != performance) {
        options_.performance = performance;
        dropPicture();
    }
}

void JpegImage::setSmoothing(bool smoothing) {
    if (options_.smoothing != smoothing) {
        options_.smoothing = smoothing;
        dropPicture();
    }
}

std::uint64_t JpegImage::decodeBudget() const {
    return memoryLimit_ != 0 ? memoryLimit_ : platform::availableMemoryBytes();
}

Picture JpegImage::decode() const {
    if (!hasHeader_) {
        // Nothing to decode: the library is asked anyway, so that the failure
        // carries its own code, as for any other broken file.
        KobaruDecodeOptions options =
            codecOptions(options_.scale, options_.performance, options_.smoothing, decodeBudget());
        KobaruJpegHeader header{};
        KobaruJpegStatus status{};
        kobaru_jpeg_read_header(nullptr, 0, &options, &header, &status);
        throwJpegError(status);
    }

    // A header may declare a picture far larger than the file: refuse before
    // the allocation rather than have the system end the process.
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(header_.width) * static_cast<std::uint64_t>(header_.height);
    // One byte a pixel for palette output, three for RGB. A progressive file adds two bytes a
    // pixel for each component, for the coefficients kept between scans. For example, 4000 x 3000
    // RGB needs 36,000,000 bytes, and 108,000,000 when progressive with three components.
    std::uint64_t needed = pixels * (header_.palette ? 1u : 3u);
    if (header_.progressive) {
        needed += pixels * 2u * static_cast<std::uint64_t>(header_.components);
    }
    const std::uint64_t budget = decodeBudget();
    if (needed > budget) {
        throw ConversionError(texts::outOfMemory());
    }

    const KobaruDecodeOptions options =
        codecOptions(options_.scale, options_.performance, options_.smoothing, budget);
    std::array<unsigned char, 256 * 3> palette{};
    int paletteCount = 0;
    // The palette starts empty because its entries are known only after the decode, which fills
    // the separate array above.
    Picture picture = header_.palette ? Picture::palette(header_.width, header_.height, {})
                                      : Picture::rgb(header_.width, header_.height);
    KobaruJpegStatus status{};
    if (!kobaru_jpeg_decode(reinterpret_cast<const unsigned char*>(bytes_.constData()),
                            static_cast<size_t>(bytes_.size()), &options, header_.width,
                            header_.height, picture.bits(), palette.data(), &paletteCount,
                            &status)) {
        throwJpegError(status);
    }
    if (header_.palette) {
        std::vector<Rgb> entries(static_cast<std::size_t>(paletteCount));
        for (int i = 0; i < paletteCount; ++i) {
            // Entries lie three bytes apart: entry 2 is bytes 6, 7 and 8.
            entries[static_cast<std::size_t>(i)] = {palette[3 * i], palette[3 * i + 1],
                                                    palette[3 * i + 2]};
        }
        picture.setPaletteEntries(std::move(entries));
    }
    return picture;
}

const Picture& JpegImage::picture() {
    if (!picture_) {
        picture_ = decode();
    }
    return *picture_;
}

Picture JpegImage::takePicture() {
    if (picture_) {
        Picture taken = std::move(*picture_);
        // An optional that was moved from still counts as holding a value; without the reset,
        // picture() would hand out the emptied picture.
        picture_.reset();
        if (holdsAssignedPicture_) {
            // The object held only this picture: it now holds nothing.
            holdsAssignedPicture_ = false;
            header_ = {};
            hasHeader_ = false;
        }
        return taken;
    }
    // With no picture kept, the new one goes straight to the caller and is not stored, so a later
    // request decodes again.
    return decode();
}

void JpegImage::assign(Picture picture) {
    // Bytes left from an earlier file would make compressedBytes() return that file instead of
    // encoding the new picture.
    bytes_.clear();
    hasHeader_ = false;
    header_ = {};
    picture_ = std::move(picture);
    holdsAssignedPicture_ = true;
}

void JpegImage::compress() {
    // picture() decodes first if it must, and its result stays held beside the new bytes.
    bytes_ = encodeJpeg(picture(), quality_, progressive_);
}

const QByteArray& JpegImage::compressedBytes() {
    // Bytes already there are returned as they are: a loaded file is not encoded again, and a new
    // quality or progressive setting takes effect only through compress().
    if (bytes_.isEmpty()) {
        compress();
    }
    return bytes_;
}

void JpegImage::saveToFile(const QString& path) {
    writeJpegFile(path, compressedBytes());
}

void writeJpegFile(const QString& path, const QByteArray& bytes) {
    switch (platform::writeFileAtomically(path, bytes)) {
        case platform::AtomicWriteResult::Written:
            return;
        case platform::AtomicWriteResult::CannotCreate:
            throw ConversionError(texts::cannotCreate(path));
        case platform::AtomicWriteResult::WriteFailed:
            throw ConversionError(texts::writeError());
    }
}

QByteArray encodeJpeg(const Picture& picture, int quality, bool progressive) {
    if (picture.format() != PixelFormat::Rgb24) {
        // The codec takes three-byte rows only, so a palette picture is converted and passed
        // through this function once more.
        return encodeJpeg(picture.toRgb24(), quality, progressive);
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    KobaruJpegStatus status{};
    if (!kobaru_jpeg_encode(picture.bits(), picture.width(), picture.height(), quality,
                            progressive ? 1 : 0, &buffer, &size, &status)) {
        throwJpegError(status);
    }
    // The array copies the codec's buffer, which can then be released with the codec's own free
    // function.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    kobaru_jpeg_free(buffer);
    return bytes;
}

}  // namespace kobaru
