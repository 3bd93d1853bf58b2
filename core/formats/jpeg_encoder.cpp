// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/jpeg_encoder.h"

#include "core/base/conversion_error.h"
#include "core/formats/jpeg_codec.h"

namespace kobaru {
namespace {

// Turns rows of RGB pixels into a JPEG held in memory, by way of the C codec. A JpegRowEncoder
// opens the codec on construction, passes on each row and, in finish(), collects the file's bytes
// for takeBytes(). JpegEncoder keeps the settings and metadata and makes such a row encoder for
// each quality asked for, while encodeJpeg() runs the whole sequence over one picture. A failed
// codec call ends in an exception through fail().
[[noreturn]] void fail(const KobaruJpegStatus& status) {
    // The encoder fails only for want of memory or by a fault of ours.
    throw ConversionError(status.out_of_memory ? Failure{FailureKind::OutOfMemory}
                                               : Failure{FailureKind::Unexpected,
                                                         {},
                                                         0,
                                                         status.msg_code,
                                                         QString::fromLocal8Bit(status.message)});
}

}  // namespace

JpegRowEncoder::JpegRowEncoder(int width, int height, int quality, bool progressive,
                               const QByteArray& iccProfile,
                               const std::vector<JpegMarker>& markers) {
    // These entries only point into the payloads of `markers`; the codec reads them during open
    // alone, so they may go when the constructor returns.
    std::vector<KobaruJpegMarker> extra;
    for (const JpegMarker& marker : markers) {
        extra.push_back({marker.code,
                         reinterpret_cast<const unsigned char*>(marker.data.constData()),
                         static_cast<unsigned int>(marker.data.size())});
    }
    KobaruJpegStatus status{};
    encoder_ = kobaru_jpeg_encoder_open(
        width, height, quality, progressive ? 1 : 0, extra.data(), static_cast<int>(extra.size()),
        reinterpret_cast<const unsigned char*>(iccProfile.constData()),
        static_cast<unsigned int>(iccProfile.size()), &status);
    // Throwing here skips the destructor, but with a null encoder there is nothing to close.
    if (encoder_ == nullptr) {
        fail(status);
    }
}

JpegRowEncoder::~JpegRowEncoder() {
    kobaru_jpeg_encoder_close(encoder_);
}

// No length is passed on, so `row` must hold three bytes for each pixel of the width.
void JpegRowEncoder::takeRow(const std::uint8_t* row) {
    KobaruJpegStatus status{};
    if (!kobaru_jpeg_encoder_write(encoder_, row, &status)) {
        fail(status);
    }
}

void JpegRowEncoder::finish() {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    KobaruJpegStatus status{};
    if (!kobaru_jpeg_encoder_finish(encoder_, &buffer, &size, &status)) {
        fail(status);
    }
    // This constructor copies the bytes, so the codec's buffer can be freed straight after.
    bytes_ = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    kobaru_jpeg_free(buffer);
}

JpegEncoder::JpegEncoder(int width, int height, bool progressive, const OutgoingMetadata& metadata)
    : width_(width),
      height_(height),
      progressive_(progressive),
      iccProfile_(metadata.iccProfile),
      markers_(carriedMetadataMarkers(metadata.carried, width, height)) {}

// Each call gives an encoder with its own state, so one JpegEncoder can serve several qualities
// without packing the markers again.
std::unique_ptr<EncodingRows> JpegEncoder::start(int quality) const {
    return std::make_unique<JpegRowEncoder>(width_, height_, quality, progressive_, iccProfile_,
                                            markers_);
}

QByteArray encodeJpeg(const Picture& picture, int quality, bool progressive,
                      const QByteArray& iccProfile, const std::vector<JpegMarker>& markers) {
    // Other formats are converted and sent through once more, as the codec takes three bytes a
    // pixel.
    if (picture.format() != PixelFormat::Rgb24) {
        return encodeJpeg(picture.toRgb24(), quality, progressive, iccProfile, markers);
    }
    JpegRowEncoder encoder(picture.width(), picture.height(), quality, progressive, iccProfile,
                           markers);
    sendRows(picture, encoder);
    // Until this has run, takeBytes() would give an empty array.
    encoder.finish();
    return encoder.takeBytes();
}

}  // namespace kobaru
