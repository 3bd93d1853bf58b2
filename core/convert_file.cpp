#include "core/convert_file.h"

#include "core/conversion_error.h"
#include "core/decoded_rows.h"
#include "core/jpeg_decoder.h"
#include "core/jpeg_image.h"
#include "core/photo_metadata.h"
#include "core/picture_turn.h"
#include "core/resample.h"
#include "core/sharpen.h"
#include "core/target_size.h"

namespace kobaru {

ConvertedFile convertFile(const QString& inputPath, const ConversionSettings& settings,
                          const StopFlag* stop) {
    return namingFile(inputPath, [&]() -> ConvertedFile {
        if (!settings.KeepDates) {
            return {convertJpeg(readJpegFile(inputPath), settings, stop), std::nullopt};
        }
        platform::FileTimes times;
        const QByteArray source = readJpegFile(inputPath, &times);
        return {convertJpeg(source, settings, stop), times};
    });
}

QByteArray convertJpeg(const QByteArray& bytes, const ConversionSettings& settings,
                       const StopFlag* stop) {
    if (bytes.isEmpty()) {
        // Said as it is: the library would only say that the input ended.
        throw ConversionError(Failure{FailureKind::EmptyFile});
    }
    JpegDecodeOptions options;
    options.saveMarkers = settings.FollowOrientation || settings.Metadata != MetadataMode::None;
    options.stop = stop;
    JpegDecoder decoder(bytes, options);
    std::vector<JpegMarker> markers = decoder.markers();
    const Turn upright =
        settings.FollowOrientation ? Turn::fromExifOrientation(exifOrientation(markers)) : Turn();
    const Turn turn = upright.then(Turn::fromRotation(settings.Rotation));
    const int width = turn.turnedWidth(decoder.width(), decoder.height());
    const int height = turn.turnedHeight(decoder.width(), decoder.height());
    const PictureSize size = convertedSize(width, height, settings);
    checkPictureSize(size.width, size.height);
    SourceMetadata source;
    if (settings.Metadata != MetadataMode::None) {
        source.iccProfile = decoder.iccProfile();
        source.markers = std::move(markers);
    }

    decoder.start();
    Picture picture;
    if (turn.isIdentity()) {
        // The common case: the rows go from the decoder into the resampling
        // as they come, and the full picture is never held.
        DecodedRows rows(decoder);
        picture = resample(rows, width, height, size.width, size.height, stop);
        rows.finish();
    } else {
        const Picture turned = decodeTurned(decoder, turn);
        throwIfStopped(stop);
        picture = resample(turned, size.width, size.height);
    }
    return encodeConverted(picture, settings, source);
}

PictureSize convertedSize(int width, int height, const ConversionSettings& settings) {
    const PictureSize size = TargetSize(width, height, settings.SizePos, settings.Size);
    if (settings.NoEnlarge && (size.width > width || size.height > height)) {
        return {width, height};
    }
    return size;
}

QByteArray encodeConverted(Picture& resampled, const ConversionSettings& settings,
                           const SourceMetadata& source) {
    sharpen(resampled, settings.Sharp);
    if (settings.Metadata == MetadataMode::None) {
        return encodeJpeg(resampled, encoderQuality(settings.Quality), settings.Progressive);
    }
    // EXIF, XMP and IPTC right after the JFIF marker, then the colour profile.
    const std::vector<JpegMarker> carried =
        settings.Metadata == MetadataMode::All
            ? carriedMetadataMarkers(readCarriedMetadata(source.markers), resampled.width(),
                                     resampled.height())
            : std::vector<JpegMarker>();
    return encodeJpeg(resampled, encoderQuality(settings.Quality), settings.Progressive,
                      source.iccProfile, carried);
}

}  // namespace kobaru
