// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/picture.h"
#include "core/base/stop_flag.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace kobaru {

// A BMP file of palette indexes coded in runs (RLE8: eight bits an index,
// RLE4: four), which stb_image does not read.
struct RunLengthBmp {
    int width = 0;
    int height = 0;
    bool topDown = false;  // a negative height: the first row coded is the top one
    int bits = 8;          // 8 or 4
    std::vector<Rgb> palette;
    qsizetype dataAt = 0;  // the first byte of the runs
};

// The layout of a run-length-coded BMP file, nothing for any other file.
// Throws ConversionError for a damaged header (a bad BMP picture), for a
// negative width (invalid size), and for runs too few to reach every row
// (cut short): an escape moves down at most 255 rows in four bytes, so
// fewer bytes than that cannot be a picture of the height claimed.
std::optional<RunLengthBmp> runLengthBmpOf(const QByteArray& bytes);

// Decodes the runs into `rgb` (three bytes a pixel, `width` x `height`,
// top row first). No run writes outside the picture: a run past a row's end
// is cut there, a move past the picture ends it. Pixels no run reaches are
// white, as a viewer shows them (transparent, over white). Runs that end
// with the file, before their end-of-picture mark and above the last row,
// throw ConversionError (cut short): the rest of the picture is missing. Stops between
// rows when `stop` asks (ConversionStopped).
void decodeRunLengths(const QByteArray& bytes, const RunLengthBmp& layout, std::uint8_t* rgb,
                      const StopFlag* stop);

}  // namespace kobaru
