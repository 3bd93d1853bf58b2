// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_settings.h"
#include "core/run/converted_file.h"
#include "core/base/jpeg_marker.h"
#include "core/formats/photo_decoder.h"
#include "core/formats/photo_encoder.h"
#include "core/base/picture.h"
#include "core/pixels/sharpen.h"
#include "core/base/stop_flag.h"
#include "core/run/target_size.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kobaru {

// Converts one file into the bytes of its new file: load, turn upright and as
// chosen, compute the new size, resample and sharpen, encode, carry the
// chosen metadata over (and, with KeepDates, the source's times). Throws
// ConversionError (an empty file: EmptyFile), or ConversionStopped when
// `stop` is requested.
ConvertedFile convertFile(const QString& inputPath, const ConversionSettings& settings,
                          const StopFlag* stop = nullptr);

// A converted picture's new file and the quality it was encoded at: the set
// one, or under a file-size limit the one the search chose.
struct EncodedPhoto {
    QByteArray bytes;
    int quality = 0;
    bool withinSizeLimit = true;  // false: over the limit even at quality 1
    // The source's data ended before its picture did: the rest is the
    // decoder's fill, and the file is said to be cut short.
    bool cutShort = false;
};

// The same for the bytes of a file already read, its decode shared out by
// `policy`.
EncodedPhoto convertPhoto(const QByteArray& bytes, const ConversionSettings& settings,
                          const StopFlag* stop = nullptr, const DecodePolicy& policy = {});
inline QByteArray convertedBytes(const QByteArray& bytes, const ConversionSettings& settings,
                              const StopFlag* stop = nullptr) {
    return convertPhoto(bytes, settings, stop).bytes;
}

// The size a picture of `width` x `height` (upright and turned) is converted
// to: TargetSize, or the picture's own size where that would be larger and
// the settings say never to enlarge (either side larger counts, but not a
// side only raised to the least size kMinSize).
PictureSize convertedSize(int width, int height, const ConversionSettings& settings);

// The options a conversion with `settings` decodes its source with.
DecodeOptions conversionDecodeOptions(const ConversionSettings& settings,
                                      const StopFlag* stop = nullptr,
                                      const DecodePolicy& policy = {});

// Every conversion after its source's header is read: `decoder` was opened
// with conversionDecodeOptions(settings) and is not started. A decoder of a
// photo already decoded (DecodedPhoto) gives the same bytes as one of its
// file.
EncodedPhoto convertDecoded(PhotoDecoder& decoder, const ConversionSettings& settings,
                            const StopFlag* stop = nullptr);

// The size convertDecoded gives the picture of `decoder`: turned upright and
// as chosen, then brought to the settings' size.
PictureSize convertedSize(const PhotoDecoder& decoder, const ConversionSettings& settings);

// What the source's markers give a conversion.
struct SourceMetadata {
    QByteArray iccProfile;
    std::vector<JpegMarker> markers;
};

// The end of every conversion as a row pipeline: the resampled rows, given
// to input() top to bottom, are sharpened and encoded with the chosen
// quality, progression and metadata as they come. With a file-size limit the
// sharpened rows are kept instead, and only the encoding is repeated, at
// lower qualities, until the file fits. A stage that works row by row goes
// in between here.
class ConvertedRows {
  public:
    ConvertedRows(int width, int height, const ConversionSettings& settings,
                  const SourceMetadata& source, SimdLevel level = activeSimdLevel());
    RowSink& input() { return sharpening_; }
    // After the last row: the new file.
    EncodedPhoto finish();

  private:
    RowSink& sharpenedRowsDestination();
    QByteArray encodeKept(const Picture& sharpened, int quality) const;

    const int width_;
    const int height_;
    const ConversionSettings settings_;
    const std::unique_ptr<Encoder> encoder_;
    std::unique_ptr<EncodingRows> encoding_;  // no limit: encoded as the rows come
    std::optional<PictureRowSink> kept_;      // a limit: kept for repeated encodings
    SharpeningRows sharpening_;
};

// The same for a resampled picture held whole.
EncodedPhoto encodeConverted(const Picture& resampled, const ConversionSettings& settings,
                            const SourceMetadata& source, SimdLevel level = activeSimdLevel());

}  // namespace kobaru
