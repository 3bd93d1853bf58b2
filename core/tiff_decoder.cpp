// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tiff_decoder.h"

#include "core/conversion_error.h"

namespace kobaru {

// Refuses every TIFF by throwing ConversionError before looking at the bytes or options, so
// callers never receive a null decoder.
std::unique_ptr<PhotoDecoder> openTiffDecoder(const QByteArray&, const DecodeOptions&) {
    throw ConversionError(badPicture(QStringLiteral("TIFF"), QStringLiteral("not read yet")));
}

}  // namespace kobaru
