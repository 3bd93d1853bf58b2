#pragma once

#include "core/conversion_settings.h"
#include "core/converted_file.h"
#include "core/jpeg_marker.h"
#include "core/picture.h"
#include "core/stop_flag.h"
#include "core/target_size.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kobaru {

// Converts one file into the bytes of the new JPEG: load, turn upright and as
// chosen, compute the new size, resample and sharpen, encode, carry the
// chosen metadata over (and, with KeepDates, the source's times). Throws
// ConversionError, or ConversionStopped when `stop` is requested.
ConvertedFile convertFile(const QString& inputPath, const ConversionSettings& settings,
                          const StopFlag* stop = nullptr);

// A converted picture's new file and the quality it was encoded at: the set
// one, or under a file-size limit the one the search chose.
struct EncodedJpeg {
    QByteArray bytes;
    int quality = 0;
    bool withinSizeLimit = true;  // false: over the limit even at quality 1
};

// The same for the bytes of a file already read.
EncodedJpeg convertToJpeg(const QByteArray& bytes, const ConversionSettings& settings,
                          const StopFlag* stop = nullptr);
inline QByteArray convertJpeg(const QByteArray& bytes, const ConversionSettings& settings,
                              const StopFlag* stop = nullptr) {
    return convertToJpeg(bytes, settings, stop).bytes;
}

// The size a picture of `width` x `height` (upright and turned) is converted
// to: TargetSize, or the picture's own size where that would be larger and
// the settings say never to enlarge (either side larger counts).
PictureSize convertedSize(int width, int height, const ConversionSettings& settings);

// What the source's markers give a conversion.
struct SourceMetadata {
    QByteArray iccProfile;
    std::vector<JpegMarker> markers;
};

// The end of every conversion: sharpens the resampled picture and encodes it
// with the chosen quality, progression and metadata; with a file-size limit
// only the encoding is repeated, at lower qualities, until the file fits.
EncodedJpeg encodeFinished(Picture& resampled, const ConversionSettings& settings,
                           const SourceMetadata& source);
inline QByteArray encodeConverted(Picture& resampled, const ConversionSettings& settings,
                                  const SourceMetadata& source) {
    return encodeFinished(resampled, settings, source).bytes;
}

}  // namespace kobaru
