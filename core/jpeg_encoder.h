// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/jpeg_marker.h"
#include "core/row_sink.h"

#include <QByteArray>

#include <vector>

struct KobaruJpegEncoder;

namespace kobaru {

// Encodes the rows it is given as a baseline-compatible JPEG with the
// library's defaults for three-component input; after the JFIF marker come
// `markers` in their order and `iccProfile` (if any) in APP2 markers. The
// last stage of a conversion's row pipeline: nothing is held but what the
// library keeps (a progressive file's coefficients). Every failure throws
// ConversionError with the user's text.
class JpegEncoder : public RowSink {
  public:
    JpegEncoder(int width, int height, int quality, bool progressive,
                const QByteArray& iccProfile = {}, const std::vector<JpegMarker>& markers = {});
    ~JpegEncoder() override;
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;

    void takeRow(const std::uint8_t* row) override;
    void finish() override;

    // The file, after finish().
    QByteArray takeBytes() { return std::move(bytes_); }

  private:
    KobaruJpegEncoder* encoder_ = nullptr;
    QByteArray bytes_;
};

}  // namespace kobaru
