// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/jpeg_marker.h"
#include "core/formats/photo_encoder.h"
#include "core/base/picture.h"

#include <QByteArray>

#include <memory>
#include <vector>

struct KobaruJpegEncoder;

namespace kobaru {

// Encodes the rows it is given as a baseline-compatible JPEG with the
// library's defaults for three-component input; after the JFIF marker come
// `markers` in their order and `iccProfile` (if any) in APP2 markers. The
// last stage of a conversion's row pipeline: nothing is held but what the
// library keeps (a progressive file's coefficients). Every failure throws
// ConversionError with the user's text.
class JpegRowEncoder : public EncodingRows {
  public:
    JpegRowEncoder(int width, int height, int quality, bool progressive,
                   const QByteArray& iccProfile = {}, const std::vector<JpegMarker>& markers = {});
    ~JpegRowEncoder() override;
    JpegRowEncoder(const JpegRowEncoder&) = delete;
    JpegRowEncoder& operator=(const JpegRowEncoder&) = delete;

    void takeRow(const std::uint8_t* row) override;
    void finish() override;
    QByteArray takeBytes() override { return std::move(bytes_); }

  private:
    KobaruJpegEncoder* encoder_ = nullptr;
    QByteArray bytes_;
};

// The JPEG output format: the carried metadata packed once into the APPn
// markers that follow the JFIF marker (EXIF, XMP, IPTC), the colour profile
// into APP2 markers after them.
class JpegEncoder : public Encoder {
  public:
    JpegEncoder(int width, int height, bool progressive, const OutgoingMetadata& metadata);
    std::unique_ptr<EncodingRows> start(int quality) const override;

  private:
    int width_;
    int height_;
    bool progressive_;
    QByteArray iccProfile_;
    std::vector<JpegMarker> markers_;
};

// Encodes a 24-bit (or palette) picture as a baseline-compatible JPEG with the
// library's defaults for three-component input; after the JFIF marker come
// `markers` in their order and `iccProfile` (if any) in APP2 markers.
QByteArray encodeJpeg(const Picture& picture, int quality, bool progressive,
                      const QByteArray& iccProfile = {},
                      const std::vector<JpegMarker>& markers = {});

}  // namespace kobaru
