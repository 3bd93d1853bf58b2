// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_settings.h"
#include "core/base/picture.h"
#include "core/base/row_sink.h"

#include <cstddef>

namespace kobaru {

// One of the eight ways to turn and mirror a picture: a permutation of its
// pixels that maps the pixel (x, y) of a w x h picture to
// (a x + b y, c x + d y), moved back into the picture. Two turns made one
// after the other are one turn, so any chain of them costs one pass.
class Turn {
  public:
    Turn() = default;

    // What the EXIF orientation `value` asks for to show the picture upright:
    // 2 mirror, 3 half turn, 4 flip, 5 transpose, 6 quarter turn clockwise,
    // 7 transverse, 8 quarter turn anticlockwise; anything else nothing.
    static Turn fromExifOrientation(int value);
    static Turn fromRotation(RotationMode mode);

    // This turn, then `next`.
    Turn then(Turn next) const;

    bool isIdentity() const { return a_ == 1 && d_ == 1; }
    // The width and height trade places.
    bool swapsSides() const { return a_ == 0; }
    int turnedWidth(int width, int height) const { return swapsSides() ? height : width; }
    int turnedHeight(int width, int height) const { return swapsSides() ? width : height; }
    // The picture's x (y) runs backwards in the turned picture.
    bool reversesX() const { return a_ + c_ < 0; }
    bool reversesY() const { return b_ + d_ < 0; }

    friend bool operator==(Turn, Turn) = default;

  private:
    Turn(int a, int b, int c, int d) : a_(a), b_(b), c_(c), d_(d) {}
    friend class TurnMapping;

    int a_ = 1;
    int b_ = 0;
    int c_ = 0;
    int d_ = 1;
};

// `source` turned: the identity gives the picture as it is (a palette picture
// stays one); every other turn gives a 24-bit picture, palette indices taking
// the colours they select.
Picture turnPicture(const Picture& source, Turn turn);

// The end of a row pipeline that keeps the rows of a picture, given in its
// own orientation, in their places in the turned picture: whole once the
// last row is in.
class TurnedRowSink : public RowSink {
  public:
    // The rows given are `width` pixels long, `height` of them.
    TurnedRowSink(int width, int height, Turn turn);
    void takeRow(const std::uint8_t* row) override;
    Picture take() { return std::move(turned_); }

  private:
    Picture turned_;
    int width_;
    int next_ = 0;
    std::ptrdiff_t origin_;
    std::ptrdiff_t stepX_;
    std::ptrdiff_t stepY_;
};


}  // namespace kobaru
