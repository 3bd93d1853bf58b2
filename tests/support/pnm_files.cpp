// SPDX-License-Identifier: GPL-3.0-or-later
#include "pnm_files.h"

#include <random>

namespace kobaru::testing {

// Writes samples as binary PNM files and makes repeatable random samples to fill them. The header
// depends on `channels`: P5 or P6 for 1 and 3, P7 for the rest. The sample count is not checked
// against the dimensions, so the caller must pass width * height * channels of them.
QByteArray pnmOf(const std::vector<std::uint16_t>& samples, int width, int height, int channels,
                 int maxval) {
    QByteArray file;
    if (channels == 1 || channels == 3) {
        file.append(channels == 1 ? "P5\n" : "P6\n")
            .append(QByteArray::number(width))
            .append(' ')
            .append(QByteArray::number(height))
            .append('\n')
            .append(QByteArray::number(maxval))
            .append('\n');
    } else {
        file.append("P7\nWIDTH ")
            .append(QByteArray::number(width))
            .append("\nHEIGHT ")
            .append(QByteArray::number(height))
            .append("\nDEPTH ")
            .append(QByteArray::number(channels))
            .append("\nMAXVAL ")
            .append(QByteArray::number(maxval))
            .append("\nTUPLTYPE ")
            .append(channels == 2 ? "GRAYSCALE_ALPHA" : "RGB_ALPHA")
            .append("\nENDHDR\n");
    }
    for (const std::uint16_t sample : samples) {
        // The high byte goes first: 0x1234 is written as 12 34. At a maxval up to 255 only the low
        // byte is written.
        if (maxval > 255) {
            file.append(static_cast<char>(sample >> 8));
        }
        file.append(static_cast<char>(sample & 0xFF));
    }
    return file;
}

// The distribution's mapping may differ between standard libraries, so compare against the
// returned samples, not against values written into a test.
std::vector<std::uint16_t> randomSamples(std::size_t count, int maxval, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(0, maxval);
    std::vector<std::uint16_t> samples(count);
    for (auto& sample : samples) {
        sample = static_cast<std::uint16_t>(value(random));
    }
    return samples;
}

}  // namespace kobaru::testing
