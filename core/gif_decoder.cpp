// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/gif_decoder.h"

#include "core/conversion_error.h"

namespace kobaru {

// Refuses every GIF with a ConversionError before looking at the bytes or options, so no decoder
// is returned.
std::unique_ptr<PhotoDecoder> openGifDecoder(const QByteArray&, const DecodeOptions&) {
    throw ConversionError(badPicture(QStringLiteral("GIF"), QStringLiteral("not read yet")));
}

}  // namespace kobaru
