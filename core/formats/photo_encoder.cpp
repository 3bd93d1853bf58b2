// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/photo_encoder.h"

#include "core/formats/jpeg_encoder.h"

namespace kobaru {

// Chooses the encoder for an output format; JPEG is the only one, so the switch falls through to a
// JpegEncoder built from the arguments.
std::unique_ptr<Encoder> encoderFor(OutputFormat format, int width, int height, bool progressive,
                                    const OutgoingMetadata& metadata) {
    switch (format) {
        case OutputFormat::Jpeg:
            break;
    }
    return std::make_unique<JpegEncoder>(width, height, progressive, metadata);
}

}  // namespace kobaru
