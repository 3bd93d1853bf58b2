// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_pictures.h"

#include "core/formats/jpeg_encoder.h"
#include "core/formats/photo_image.h"
#include "files/native_path.h"
#include "jpeg_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kobaru::testing {
namespace {

// Builds the pictures and JPEG bytes that tests work on, and moves whole files to and from disk.
// Pictures are filled from given values or a seeded generator, so the same arguments give the same
// pixels again. Raw gray, CMYK or other samples go through fixture_encode, and the buffer it hands
// back ends in takeBuffer, which throws on null and otherwise copies the bytes and frees the
// buffer.
QByteArray takeBuffer(unsigned char* buffer, unsigned long size) {
    if (buffer == nullptr) {
        throw std::runtime_error("fixture encoding failed");
    }
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

}  // namespace

// `values` must hold at least width * height numbers: the iterator moves on once a pixel and is
// not compared with the end. Each number keeps its low 8 bits, so 256 gives 0.
Picture grayRows(int width, int height, std::initializer_list<int> values) {
    Picture picture = Picture::rgb(width, height);
    auto it = values.begin();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<std::uint8_t>(*it++);
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = p[1] = p[2] = v;
        }
    }
    return picture;
}

Picture randomPicture(int width, int height, std::uint32_t seed) {
    std::mt19937 random(seed);
    Picture picture = Picture::rgb(width, height);
    for (std::size_t i = 0; i < picture.byteCount(); ++i) {
        picture.bits()[i] = static_cast<std::uint8_t>(random() & 0xFF);
    }
    return picture;
}

Picture gradientPicture(int width, int height) {
    std::mt19937 random(7);
    Picture picture = Picture::rgb(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            const int noise = static_cast<int>(random() % 16);
            // One noise value of 0 to 15 is shared by the three channels. Red and green can pass
            // 255 and wrap: at x = 99 of width 100, 252 + 15 = 267 is stored as 11.
            p[0] = static_cast<std::uint8_t>((x * 255 / width + noise) & 0xFF);
            p[1] = static_cast<std::uint8_t>((y * 255 / height + noise) & 0xFF);
            p[2] = static_cast<std::uint8_t>(((x + y) * 127 / (width + height) + noise) & 0xFF);
        }
    }
    return picture;
}

QByteArray jpegOf(const Picture& picture, bool progressive) {
    return encodeJpeg(picture, 90, progressive);
}

QByteArray grayJpeg(int width, int height, int value) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height,
                                      static_cast<unsigned char>(value));
    unsigned long size = 0;
    unsigned char* buffer =
        fixture_encode(pixels.data(), width, height, FIXTURE_GRAY, 90, 0, 0, &size);
    return takeBuffer(buffer, size);
}

QByteArray jpegOfPixels(const std::vector<std::uint8_t>& pixels, int width, int height,
                        int channels, bool adobeMarker) {
    unsigned long size = 0;
    unsigned char* buffer = fixture_encode(pixels.data(), width, height, channels, 100, 0,
                                           adobeMarker ? 1 : 0, &size);
    return takeBuffer(buffer, size);
}

QByteArray cmykJpeg(int width, int height, const std::uint8_t cmyk[4], bool adobeMarker) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    // The four ink bytes repeat through the buffer: 2 x 1 pixels take 8 bytes, and bytes 4 to 7
    // equal bytes 0 to 3.
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = cmyk[i % 4];
    }
    unsigned long size = 0;
    unsigned char* buffer = fixture_encode(pixels.data(), width, height, FIXTURE_CMYK, 100, 0,
                                           adobeMarker ? 1 : 0, &size);
    return takeBuffer(buffer, size);
}

namespace {

struct FileCloser {
    // unique_ptr calls this for a non-null pointer only, so a failed fopen never reaches fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

void writeFile(const QString& path, const QByteArray& bytes) {
    const FilePointer file(std::fopen(platform::nativePath(path).constData(), "wb"));
    // Empty `bytes` pass, as 0 written equals 0 asked, and leave an empty file.
    if (!file || std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file.get()) !=
                     static_cast<size_t>(bytes.size())) {
        throw std::runtime_error("cannot write test file " + path.toStdString());
    }
}

QByteArray readFile(const QString& path) {
    const FilePointer file(std::fopen(platform::nativePath(path).constData(), "rb"));
    QByteArray bytes;
    char buffer[65536];
    while (file) {
        // fread gives 0 at the end and also on an error, so an error midway yields the bytes read
        // until then.
        const size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    return bytes;
}

}  // namespace kobaru::testing
