// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/png_decoder.h"

#include "core/conversion_error.h"

namespace kobaru {

// Throws a ConversionError whatever the arguments, so no caller ever receives a decoder from it.
std::unique_ptr<PhotoDecoder> openPngDecoder(const QByteArray&, const DecodeOptions&) {
    throw ConversionError(badPicture(QStringLiteral("PNG"), QStringLiteral("not read yet")));
}

}  // namespace kobaru
