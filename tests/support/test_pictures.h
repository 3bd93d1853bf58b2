// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/picture.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

namespace kobaru::testing {

// A 24-bit picture of gray pixels, row by row.
Picture grayRows(int width, int height, std::initializer_list<int> values);

// A 24-bit picture of random pixels, the same for the same seed.
Picture randomPicture(int width, int height, std::uint32_t seed);

// A photo-like picture: smooth gradients with some noise, so that JPEG
// files of it have realistic sizes.
Picture gradientPicture(int width, int height);

// JPEG bytes of a picture at quality 90 (our own encoder).
QByteArray jpegOf(const Picture& picture, bool progressive = false);

// JPEG bytes of a grayscale or CMYK picture (1 or 4 bytes a pixel).
QByteArray grayJpeg(int width, int height, int value);
QByteArray cmykJpeg(int width, int height, const std::uint8_t cmyk[4], bool adobeMarker);

// JPEG bytes at quality 100 of `pixels` with `channels` (1 gray, 3 RGB, 4
// CMYK) bytes a pixel, written as they are (CMYK with the Adobe marker reads
// as inverted ink).
QByteArray jpegOfPixels(const std::vector<std::uint8_t>& pixels, int width, int height,
                        int channels, bool adobeMarker = false);

// By native name (files/native_path.h), so escaped names work too. A
// file that cannot be read gives no bytes.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

}  // namespace kobaru::testing
