// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/picture.h"

#include <cstdint>
#include <cstring>

namespace kobaru {

// One stage of a conversion's row pipeline: it is given the rows of a
// 24-bit picture, top to bottom, one at a time, and passes what it makes on
// to the next stage. The stages after the resampling (sharpening, encoding,
// and whatever else works row by row) are chained this way, so a converted
// picture need not be held whole between them.
class RowSink {
  public:
    virtual ~RowSink() = default;
    // The next row (3 bytes a pixel); valid only during the call.
    virtual void takeRow(const std::uint8_t* row) = 0;
    // After the last row.
    virtual void finish() {}
};

// The end of a pipeline that keeps the rows: a whole picture.
class PictureRowSink : public RowSink {
  public:
    PictureRowSink(int width, int height) : picture_(Picture::rgb(width, height)) {}
    void takeRow(const std::uint8_t* row) override {
        std::memcpy(picture_.row(next_++), row, picture_.stride());
    }
    Picture take() { return std::move(picture_); }

  private:
    Picture picture_;
    int next_ = 0;
};

// Gives every row of `picture` to `sink` (sink.finish() is left to the
// caller).
inline void sendRows(const Picture& picture, RowSink& sink) {
    for (int y = 0; y < picture.height(); ++y) {
        sink.takeRow(picture.row(y));
    }
}

}  // namespace kobaru
