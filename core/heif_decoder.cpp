// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/heif_decoder.h"

#include "core/conversion_error.h"

namespace kobaru {

// Refuses every HEIF or AVIF input with a ConversionError; neither parameter is read, and no
// decoder is returned.
std::unique_ptr<PhotoDecoder> openHeifDecoder(const QByteArray&, const DecodeOptions&) {
    throw ConversionError(badPicture(QStringLiteral("HEIF/AVIF"), QStringLiteral("not read yet")));
}

}  // namespace kobaru
