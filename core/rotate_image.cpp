/*
 * Turns or flips a picture by copying its pixels, 3 bytes each, into a new picture. The mode is
 * first reduced to six integer coefficients, so a single loop over the source serves the quarter
 * turns, the half turn and the flips alike. The new picture replaces the caller's only after the
 * last pixel is copied, since the source is read until then.
 */
#include "core/rotate_image.h"

#include <cstdint>
#include <cstring>

namespace kobaru {
namespace {

struct Mapping {
    // target (x, y) = (ax*x + bx*y + cx, ay*x + by*y + cy)
    int ax, bx, cx, ay, by, cy;
    bool swapsSides;
};

Mapping mappingFor(RotationMode mode, int w, int h) {
    switch (mode) {
        case RotationMode::rmRight90:
            // On a 3 x 2 picture, pixel (0, 0) goes to (1, 0) and pixel (2, 1) to (0, 2), within
            // the 2 x 3 target.
            return {0, -1, h - 1, 1, 0, 0, true};
        case RotationMode::rmLeft90:
            return {0, 1, 0, -1, 0, w - 1, true};
        case RotationMode::rm180:
            return {-1, 0, w - 1, 0, -1, h - 1, false};
        case RotationMode::rmFlipHorizontal:
            return {-1, 0, w - 1, 0, 1, 0, false};
        case RotationMode::rmFlipVertical:
        default:
            return {1, 0, 0, 0, -1, h - 1, false};
    }
}

}  // namespace

Picture& RotateImage(RotationMode mode, Picture& picture) {
    // A mode out of range leaves the picture untouched, its format included; the others give a
    // 24-bit picture.
    if (mode < RotationMode::rmRight90 || mode > RotationMode::rmFlipVertical) {
        return picture;
    }
    const int w = picture.width();
    const int h = picture.height();
    const Mapping m = mappingFor(mode, w, h);
    // Made before anything changes, so a failure leaves the picture as it was.
    Picture turned = m.swapsSides ? Picture::rgb(h, w) : Picture::rgb(w, h);
    const Picture widened = picture.format() == PixelFormat::Rgb24 ? Picture() : picture.toRgb24();
    const Picture& source = picture.format() == PixelFormat::Rgb24 ? picture : widened;

    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = source.row(y);
        for (int x = 0; x < w; ++x, in += 3) {
            const int tx = m.ax * x + m.bx * y + m.cx;
            const int ty = m.ay * x + m.by * y + m.cy;
            std::memcpy(turned.row(ty) + 3 * static_cast<std::size_t>(tx), in, 3);
        }
    }
    picture = std::move(turned);
    return picture;
}

}  // namespace kobaru
