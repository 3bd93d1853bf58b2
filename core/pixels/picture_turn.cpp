// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pixels/picture_turn.h"


#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace kobaru {

Turn Turn::fromExifOrientation(int value) {
    switch (value) {
        case 2:
            return {-1, 0, 0, 1};
        case 3:
            return {-1, 0, 0, -1};
        case 4:
            return {1, 0, 0, -1};
        case 5:
            return {0, 1, 1, 0};
        case 6:
            return {0, -1, 1, 0};
        case 7:
            return {0, -1, -1, 0};
        case 8:
            return {0, 1, -1, 0};
        default:
            return {};
    }
}

Turn Turn::fromRotation(RotationMode mode) {
    switch (mode) {
        case RotationMode::rmRight90:
            return fromExifOrientation(6);
        case RotationMode::rmLeft90:
            return fromExifOrientation(8);
        case RotationMode::rm180:
            return fromExifOrientation(3);
        case RotationMode::rmFlipHorizontal:
            return fromExifOrientation(2);
        case RotationMode::rmFlipVertical:
            return fromExifOrientation(4);
        case RotationMode::rmNone:
        default:
            return {};
    }
}

Turn Turn::then(Turn next) const {
    // Matrices act on the column (x, y): the later one multiplies from the left.
    return {next.a_ * a_ + next.b_ * c_, next.a_ * b_ + next.b_ * d_, next.c_ * a_ + next.d_ * c_,
            next.c_ * b_ + next.d_ * d_};
}

// Where the pixels of a w x h picture go, as offsets into the turned one.
class TurnMapping {
  public:
    TurnMapping(Turn turn, int width, int height, std::size_t turnedStride) {
        // A negative coefficient counts from the far edge.
        const int x0 = (turn.a_ < 0 ? width - 1 : 0) + (turn.b_ < 0 ? height - 1 : 0);
        const int y0 = (turn.c_ < 0 ? width - 1 : 0) + (turn.d_ < 0 ? height - 1 : 0);
        const auto pixel = static_cast<std::ptrdiff_t>(3);
        const auto row = static_cast<std::ptrdiff_t>(turnedStride);
        origin = y0 * row + x0 * pixel;
        stepX = turn.c_ * row + turn.a_ * pixel;
        stepY = turn.d_ * row + turn.b_ * pixel;
    }
    std::ptrdiff_t origin;  // of the pixel (0, 0)
    std::ptrdiff_t stepX;   // one pixel to the right
    std::ptrdiff_t stepY;   // one row down
};

namespace {

constexpr int kBand = 16;

// The colours of a row: 24-bit rows as they are, palette rows widened.
class RowColours {
  public:
    explicit RowColours(const std::vector<Rgb>& palette) {
        std::copy_n(palette.begin(), std::min<std::size_t>(palette.size(), 256), lookup_.begin());
    }
    void pixel(const std::uint8_t* row, bool palette, int x, std::uint8_t* out) const {
        if (palette) {
            const Rgb c = lookup_[row[x]];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
        } else {
            std::memcpy(out, row + 3 * static_cast<std::ptrdiff_t>(x), 3);
        }
    }

  private:
    std::array<Rgb, 256> lookup_{};
};

// Moves the rows y0..y0+count-1 of the source (given by `rows`) to their
// turned places. A turn that trades the sides writes each source column
// into one turned row: going down the band's rows column by column keeps
// both the reads (a band of rows) and the writes (a run along one row) in
// the cache.
void placeBand(const std::uint8_t* const* rows, int y0, int count, int width, bool palette,
               const RowColours& colours, const TurnMapping& map, bool swapsSides,
               std::uint8_t* turned) {
    if (swapsSides) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* out = turned + map.origin + x * map.stepX + y0 * map.stepY;
            for (int i = 0; i < count; ++i, out += map.stepY) {
                colours.pixel(rows[i], palette, x, out);
            }
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        std::uint8_t* out = turned + map.origin + (y0 + i) * map.stepY;
        for (int x = 0; x < width; ++x, out += map.stepX) {
            colours.pixel(rows[i], palette, x, out);
        }
    }
}

}  // namespace

Picture turnPicture(const Picture& source, Turn turn) {
    if (turn.isIdentity()) {
        return source;
    }
    const int w = source.width();
    const int h = source.height();
    // Made before anything changes, so a failure leaves the source as it was.
    Picture turned = Picture::rgb(turn.turnedWidth(w, h), turn.turnedHeight(w, h));
    const TurnMapping map(turn, w, h, turned.stride());
    const bool palette = source.format() == PixelFormat::Palette8;
    const RowColours colours(source.paletteEntries());
    std::array<const std::uint8_t*, kBand> rows{};
    for (int y0 = 0; y0 < h; y0 += kBand) {
        const int count = std::min(kBand, h - y0);
        for (int i = 0; i < count; ++i) {
            rows[static_cast<std::size_t>(i)] = source.row(y0 + i);
        }
        placeBand(rows.data(), y0, count, w, palette, colours, map, turn.swapsSides(),
                  turned.bits());
    }
    return turned;
}

TurnedRowSink::TurnedRowSink(int width, int height, Turn turn)
    : turned_(Picture::rgb(turn.turnedWidth(width, height), turn.turnedHeight(width, height))),
      width_(width) {
    const TurnMapping map(turn, width, height, turned_.stride());
    origin_ = map.origin;
    stepX_ = map.stepX;
    stepY_ = map.stepY;
}

void TurnedRowSink::takeRow(const std::uint8_t* row) {
    std::uint8_t* out = turned_.bits() + origin_ + next_++ * stepY_;
    for (int x = 0; x < width_; ++x, out += stepX_, row += 3) {
        std::memcpy(out, row, 3);
    }
}

}  // namespace kobaru
