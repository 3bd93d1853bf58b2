// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pixels/sharpen.h"

#include "core/pixels/picture_kernels.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kobaru {

std::int64_t sharpenBlendWeight(int sharp) {
    // In 64 bits: a level read from stored settings may be any int.
    const std::int64_t k = 10 - 2 * static_cast<std::int64_t>(sharp);
    return k == 0 ? 1 : k;
}

namespace {

// Any other weight (a level above 5 read from stored settings), in 64 bits:
// k may be as low as 10 - 2^32, and (5 + k) x 255 still fits.
void sharpenRowWithWeight(std::int64_t k, const std::uint8_t* up, const std::uint8_t* mid,
                          const std::uint8_t* down, std::uint8_t* out, std::size_t stride) {
    for (std::size_t i = 3; i < stride - 3; ++i) {
        const std::int64_t v =
            ((5 + k) * mid[i] - up[i] - mid[i - 3] - mid[i + 3] - down[i]) / (k + 1);
        out[i] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
    }
}

// Row y of the sharpened picture from the unsharpened rows y - 1, y, y + 1;
// the first and last pixel keep their values.
void sharpenRow(SimdLevel level, std::int64_t k, const std::uint8_t* up, const std::uint8_t* mid,
                const std::uint8_t* down, std::uint8_t* out, std::size_t stride) {
    std::copy_n(mid, 3, out);
    std::copy_n(mid + stride - 3, 3, out + stride - 3);
    const int kernel = sharpenKernelIndex(k);
    if (kernel >= 0) {
        pictureKernels(level).sharpenRow[kernel](up, mid, down, out, stride);
    } else {
        sharpenRowWithWeight(k, up, mid, down, out, stride);
    }
}

}  // namespace

SharpeningRows::SharpeningRows(int width, int height, int sharp, RowSink& next, SimdLevel level)
    : next_(next),
      level_(level),
      changes_(sharp > 0 && width >= 3 && height >= 3),
      k_(sharpenBlendWeight(sharp)),
      stride_(3 * static_cast<std::size_t>(width)) {
    if (changes_) {
        rows_.resize(3 * stride_);
        out_.resize(stride_);
    }
}

void SharpeningRows::takeRow(const std::uint8_t* row) {
    if (!changes_) {
        next_.takeRow(row);
        return;
    }
    const int y = received_++;
    std::copy_n(row, stride_, held(y));
    if (y == 0) {
        next_.takeRow(row);  // the first row keeps its values
    } else if (y >= 2) {
        sharpenRow(level_, k_, held(y - 2), held(y - 1), held(y), out_.data(), stride_);
        next_.takeRow(out_.data());
    }
}

void SharpeningRows::finish() {
    if (changes_ && received_ >= 2) {
        next_.takeRow(held(received_ - 1));  // the last row keeps its values
    }
    next_.finish();
}

void sharpen(Picture& picture, int sharp, SimdLevel level) {
    // Each sharpened row is written back once the row below it has been
    // taken, so every neighbour is still read unsharpened.
    class WriteBack : public RowSink {
      public:
        explicit WriteBack(Picture& picture) : picture_(picture) {}
        void takeRow(const std::uint8_t* row) override {
            std::uint8_t* target = picture_.row(next_++);
            if (target != row) {
                std::copy_n(row, picture_.stride(), target);
            }
        }

      private:
        Picture& picture_;
        int next_ = 0;
    };
    if (sharp <= 0 || picture.width() < 3 || picture.height() < 3) {
        return;
    }
    WriteBack back(picture);
    SharpeningRows sharpening(picture.width(), picture.height(), sharp, back, level);
    sendRows(picture, sharpening);
    sharpening.finish();
}

}  // namespace kobaru
