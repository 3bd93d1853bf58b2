// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Binary PNM files of known samples, the common input of the tools that make
// fixtures (ImageMagick, cwebp, netpbm).

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace kobaru::testing {

// Samples interleaved pixel by pixel, `channels` a pixel: 1 grey (P5), 3 RGB
// (P6), 2 grey + alpha or 4 RGB + alpha (P7 PAM); two bytes a sample, big
// endian, when `maxval` is above 255.
QByteArray pnmOf(const std::vector<std::uint16_t>& samples, int width, int height, int channels,
                 int maxval = 255);

// `count` random samples in 0..maxval, the same for the same seed.
std::vector<std::uint16_t> randomSamples(std::size_t count, int maxval, std::uint32_t seed);

}  // namespace kobaru::testing
