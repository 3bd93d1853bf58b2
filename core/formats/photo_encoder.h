// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/photo_metadata.h"
#include "core/base/row_sink.h"

#include <QByteArray>

#include <memory>

namespace kobaru {

// The formats a conversion writes its new files in.
enum class OutputFormat {
    Jpeg,
};

// What a new file carries beside its pixels.
struct OutgoingMetadata {
    QByteArray iccProfile;    // the colour profile; empty: none
    CarriedMetadata carried;  // EXIF, XMP and IPTC; empty: none
};

// One encoding of a picture into a whole new file: its rows, top to bottom,
// then finish(). Every failure throws ConversionError.
class EncodingRows : public RowSink {
  public:
    // The file, after finish().
    virtual QByteArray takeBytes() = 0;
};

// An output format's encoder for one converted picture, its size,
// progression and metadata fixed: each start() begins one more file of it at
// `quality` (1-100), so that a file-size limit can ask for several. The
// metadata is packed for its format once, not for every file.
class Encoder {
  public:
    virtual ~Encoder() = default;
    virtual std::unique_ptr<EncodingRows> start(int quality) const = 0;
};

// The encoder of `format` for a picture of `width` x `height`, progressive
// where the format knows it, carrying `metadata` (orientation 1 and the new
// size written into it).
std::unique_ptr<Encoder> encoderFor(OutputFormat format, int width, int height, bool progressive,
                                    const OutgoingMetadata& metadata);

}  // namespace kobaru
