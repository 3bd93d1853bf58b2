// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <functional>

namespace kobaru {

// A finished picture encoded as a whole file (metadata included) at one
// quality, 1-100. The picture is decoded, turned, resized and sharpened
// once; only this is repeated.
using EncodeAtQuality = std::function<QByteArray(int quality)>;

struct LimitedEncoding {
    QByteArray bytes;
    int quality = 0;    // the quality `bytes` were encoded at
    bool fits = false;  // false: over the limit even at quality 1, and written at 1
    int encodings = 0;  // how many times the picture was encoded
};

// The most encodings one file may cost: the set quality, then a bisection of
// the 99 qualities below it.
inline constexpr int kMaxLimitEncodings = 8;

// The file at the largest quality not above `quality` whose size is at most
// `limit` bytes: the set quality first, then a bisection downwards (the file
// grows with the quality, so the largest fitting one is found in at most
// kMaxLimitEncodings encodings). A file that does not fit even at quality 1
// comes back at quality 1 with `fits` false.
LimitedEncoding encodeWithinSize(int quality, qint64 limit, const EncodeAtQuality& encode);

}  // namespace kobaru
