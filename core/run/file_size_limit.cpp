// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/file_size_limit.h"

#include "core/base/conversion_settings.h"

namespace kobaru {

LimitedEncoding encodeWithinSize(int quality, qint64 limit, const EncodeAtQuality& encode) {
    // The bisection probes ever higher fitting qualities and ever lower
    // ones over the limit, so the latest of each is the one to keep.
    LimitedEncoding fitting;
    LimitedEncoding over;
    int encodings = 0;
    auto fitsAt = [&](int q) {
        ++encodings;
        QByteArray bytes = encode(q);
        const bool fits = bytes.size() <= limit;
        (fits ? fitting : over) = {std::move(bytes), q, fits, 0};
        return fits;
    };

    const int top = encoderQuality(quality);
    if (!fitsAt(top)) {
        // The largest fitting quality below: every probe halves the range,
        // and a range that never fits ends by probing quality 1.
        int low = 1;
        int high = top - 1;
        while (low <= high && encodings < kMaxLimitEncodings) {
            const int middle = low + (high - low + 1) / 2;
            if (fitsAt(middle)) {
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
    }
    LimitedEncoding result = fitting.fits ? std::move(fitting) : std::move(over);
    result.encodings = encodings;
    return result;
}

}  // namespace kobaru
