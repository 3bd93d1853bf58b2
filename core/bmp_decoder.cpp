// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/bmp_decoder.h"

#include "core/conversion_error.h"

namespace kobaru {

// Reads neither argument: every call throws ConversionError, so callers never get a decoder back.
std::unique_ptr<PhotoDecoder> openBmpDecoder(const QByteArray&, const DecodeOptions&) {
    throw ConversionError(badPicture(QStringLiteral("BMP"), QStringLiteral("not read yet")));
}

}  // namespace kobaru
