// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/jpeg_marker.h"
#include "core/formats/photo_decoder.h"
#include "core/base/picture.h"
#include "core/colour/source_colour.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace kobaru {

// A photo decoded whole once, to be converted again and again without
// reading its file or decoding it anew: decoder() gives a decoder whose
// rows, markers, orientation and colours are those a decoder of the file
// with the same options gives, so a conversion from it writes the very
// bytes it writes from the file. The decode keeps the markers whatever the
// options say.
class DecodedPhoto {
  public:
    // Decodes `bytes` whole. Throws what the decode throws (ConversionError,
    // ConversionStopped at the options' stop request).
    DecodedPhoto(QByteArray bytes, DecodeOptions options);

    // A new decoder of the held picture, its header read, not started. It
    // shares the picture: this must outlive it.
    std::unique_ptr<PhotoDecoder> decoder() const;

    const Picture& picture() const { return picture_; }

  private:
    class Rows;

    QByteArray bytes_;  // the markers lie in them
    DecodeOptions options_;
    Picture picture_;
    std::vector<JpegMarker> markers_;
    SourceColour colour_;
    int orientation_ = 1;
};

}  // namespace kobaru
