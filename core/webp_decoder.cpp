// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/webp_decoder.h"

#include "core/conversion_error.h"

namespace kobaru {

// Both arguments stay unnamed because nothing is parsed: each call ends in a ConversionError
// carrying the WebP format name.
std::unique_ptr<PhotoDecoder> openWebpDecoder(const QByteArray&, const DecodeOptions&) {
    throw ConversionError(badPicture(QStringLiteral("WebP"), QStringLiteral("not read yet")));
}

}  // namespace kobaru
