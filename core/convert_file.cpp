/*
 * Runs a whole conversion in memory. convertFile reads the source and hands its bytes to
 * convertToJpeg, which takes the turn and the new size from the header and markers, decodes and
 * resamples, and leaves sharpening and encoding to encodeFinished. The size is settled and checked
 * before the decoder starts, so a refused size costs no pixel work. Metadata travels beside the
 * pixels in a SourceMetadata and joins them again at encoding. The stop flag is passed as far as
 * the resampling; encodeFinished does not take it.
 */
#include "core/convert_file.h"

#include "core/conversion_error.h"
#include "core/decoded_rows.h"
#include "core/file_size_limit.h"
#include "core/jpeg_decoder.h"
#include "core/jpeg_image.h"
#include "core/photo_metadata.h"
#include "core/picture_turn.h"
#include "core/resample.h"
#include "core/sharpen.h"
#include "core/target_size.h"

namespace kobaru {
namespace {

// A file of 0 bytes has no header and so no sides: turning it fails in the
// decoder, with the library's own code; otherwise the size has no ratio.
[[noreturn]] void failWithoutHeader(const QByteArray& bytes, const ConversionSettings& settings) {
    if (settings.Rotation != RotationMode::rmNone) {
        JpegDecoder decoder(bytes, {});
    }
    TargetSize(0, 0, settings.SizePos, settings.Size, settings.BoxHeight);
    // Keeps the promise of [[noreturn]] should neither call above throw.
    throw ConversionError(texts::invalidFloatOperation());
}

}  // namespace

ConvertedFile convertFile(const QString& inputPath, const ConversionSettings& settings,
                          const StopFlag* stop) {
    std::optional<platform::FileTimes> times;
    // emplace() gives the reader a place to put the times; without KeepDates `times` stays empty.
    const QByteArray source =
        settings.KeepDates ? readJpegFile(inputPath, &times.emplace()) : readJpegFile(inputPath);
    EncodedJpeg encoded = convertToJpeg(source, settings, stop);
    return {std::move(encoded.bytes), times, source.size(), !encoded.withinSizeLimit};
}

EncodedJpeg convertToJpeg(const QByteArray& bytes, const ConversionSettings& settings,
                          const StopFlag* stop) {
    if (bytes.isEmpty()) {
        failWithoutHeader(bytes, settings);
    }
    JpegDecodeOptions options;
    // The orientation is stored in the markers too, so they are needed even when no metadata is to
    // be kept.
    options.saveMarkers = settings.FollowOrientation || settings.Metadata != MetadataMode::None;
    options.stop = stop;
    JpegDecoder decoder(bytes, options);
    std::vector<JpegMarker> markers = decoder.markers();
    const Turn upright =
        settings.FollowOrientation ? Turn::fromExifOrientation(exifOrientation(markers)) : Turn();
    // The order matters: the chosen rotation applies to the upright picture. A 4000 x 3000 source
    // whose orientation asks for a quarter turn counts as 3000 x 4000, and rmRight90 then makes it
    // 4000 x 3000 again.
    const Turn turn = upright.then(Turn::fromRotation(settings.Rotation));
    const int width = turn.turnedWidth(decoder.width(), decoder.height());
    const int height = turn.turnedHeight(decoder.width(), decoder.height());
    const PictureSize size = convertedSize(width, height, settings);
    checkPictureSize(size.width, size.height);
    SourceMetadata source;
    if (settings.Metadata != MetadataMode::None) {
        source.iccProfile = decoder.iccProfile();
        // The markers may be moved away only now, after the orientation has been read from them.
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
        // The resampling of a complete picture takes no stop flag, so a request is checked here,
        // before that step begins.
        throwIfStopped(stop);
        picture = resample(turned, size.width, size.height);
    }
    return encodeFinished(picture, settings, source);
}

PictureSize convertedSize(int width, int height, const ConversionSettings& settings) {
    const PictureSize size =
        TargetSize(width, height, settings.SizePos, settings.Size, settings.BoxHeight);
    // Both sides fall back together, which keeps the proportions: if 100 x 80 would become 160 x
    // 128, the answer is 100 x 80.
    if (settings.NoEnlarge && (size.width > width || size.height > height)) {
        return {width, height};
    }
    return size;
}

EncodedJpeg encodeFinished(Picture& resampled, const ConversionSettings& settings,
                           const SourceMetadata& source) {
    // Changes the picture in place and must run just once, so it stays outside `encode`, which may
    // be called repeatedly.
    sharpen(resampled, settings.Sharp);
    // EXIF, XMP and IPTC right after the JFIF marker, then the colour profile.
    const std::vector<JpegMarker> carried =
        settings.Metadata == MetadataMode::All
            ? carriedMetadataMarkers(readCarriedMetadata(source.markers), resampled.width(),
                                     resampled.height())
            : std::vector<JpegMarker>();
    const EncodeAtQuality encode = [&](int quality) {
        if (settings.Metadata == MetadataMode::None) {
            return encodeJpeg(resampled, quality, settings.Progressive);
        }
        // Profile and markers are part of every attempt, so the size limit is measured on the
        // complete file.
        return encodeJpeg(resampled, quality, settings.Progressive, source.iccProfile, carried);
    };
    const int quality = encoderQuality(settings.Quality);
    if (settings.MaxFileSize <= 0) {
        return {encode(quality), quality, true};
    }
    LimitedEncoding limited = encodeWithinSize(quality, settings.MaxFileSize, encode);
    return {std::move(limited.bytes), limited.quality, limited.fits};
}

}  // namespace kobaru
