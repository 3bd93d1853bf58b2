// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/convert_file.h"

#include "core/base/conversion_error.h"
#include "core/base/core_pool.h"
#include "core/scaling/decoded_rows.h"
#include "core/run/file_size_limit.h"
#include "core/formats/photo_decoder.h"
#include "core/formats/photo_image.h"
#include "core/run/memory_reservations.h"
#include "core/base/photo_metadata.h"
#include "core/pixels/picture_turn.h"
#include "core/scaling/resample.h"
#include "core/pixels/sharpen.h"
#include "core/run/target_size.h"

#include <algorithm>

namespace kobaru {
namespace {

// The memory a conversion holds at its peak, roughly: a progressive file's
// coefficients, a picture its format decodes whole, and the resampled picture (held whole when turned). The
// source is never held whole, turned or not.
std::uint64_t conversionMemory(const PhotoDecoder& decoder, const PictureSize& target) {
    return 3 * static_cast<std::uint64_t>(target.width) *
               static_cast<std::uint64_t>(target.height) +
           decoder.decodeMemory();
}

}  // namespace

ConvertedFile convertFile(const QString& inputPath, const ConversionSettings& settings,
                          const StopFlag* stop) {
    return namingFile(inputPath, [&]() -> ConvertedFile {
        std::optional<platform::FileTimes> times;
        const PhotoSource source(inputPath, settings.KeepDates ? &times.emplace() : nullptr);
        EncodedPhoto encoded = convertPhoto(source.bytes(), settings, stop);
        // Another program wrote the file while it was read: what was read
        // may be neither the old photo nor the new one.
        source.checkUnchanged();
        return {std::move(encoded.bytes), times, source.bytes().size(),
                !encoded.withinSizeLimit, encoded.cutShort};
    });
}

DecodeOptions conversionDecodeOptions(const ConversionSettings& settings, const StopFlag* stop,
                                      const DecodePolicy& policy) {
    DecodeOptions options;
    options.policy = policy;
    options.saveMarkers = settings.FollowOrientation || settings.Metadata != MetadataMode::None;
    options.colour = settings.Colour;
    options.stop = stop;
    options.applyOwnTurns = settings.FollowOrientation;
    return options;
}

EncodedPhoto convertPhoto(const QByteArray& bytes, const ConversionSettings& settings,
                          const StopFlag* stop, const DecodePolicy& policy) {
    if (bytes.isEmpty()) {
        // Said as it is: the library would only say that the input ended.
        throw ConversionError(Failure{FailureKind::EmptyFile});
    }
    const CorePool::Claim core = policy.pool().forConversion();
    const std::unique_ptr<PhotoDecoder> decoder =
        openPhotoDecoder(bytes, conversionDecodeOptions(settings, stop, policy));
    return convertDecoded(*decoder, settings, stop);
}

namespace {

// The turns of a conversion: upright by the EXIF orientation, then the
// user's choice.
Turn conversionTurn(const PhotoDecoder& decoder, const ConversionSettings& settings) {
    const Turn upright =
        settings.FollowOrientation ? Turn::fromExifOrientation(decoder.orientation()) : Turn();
    return upright.then(Turn::fromRotation(settings.Rotation));
}

}  // namespace

PictureSize convertedSize(const PhotoDecoder& decoder, const ConversionSettings& settings) {
    const Turn turn = conversionTurn(decoder, settings);
    return convertedSize(turn.turnedWidth(decoder.width(), decoder.height()),
                         turn.turnedHeight(decoder.width(), decoder.height()), settings);
}

EncodedPhoto convertDecoded(PhotoDecoder& decoder, const ConversionSettings& settings,
                           const StopFlag* stop) {
    const CorePool::Claim core = decoder.policy().pool().forConversion();
    const Turn turn = conversionTurn(decoder, settings);
    const PictureSize size = convertedSize(decoder, settings);
    checkPictureSize(size.width, size.height);
    // The size made, in the decoder's own orientation.
    decoder.reduceToAtLeast(turn.turnedWidth(size.width, size.height),
                            turn.turnedHeight(size.width, size.height));
    SourceMetadata source;
    if (settings.Metadata != MetadataMode::None) {
        source.iccProfile = decoder.colour().profile;
    }
    if (settings.Metadata == MetadataMode::All) {
        source.markers = decoder.markers();  // only all the metadata is carried over
    }

    // Held until the bytes are encoded: another large conversion waits for
    // this memory rather than count on it too.
    const MemoryReservations::Reservation memory =
        MemoryReservations::shared().reserve(conversionMemory(decoder, size), stop);
    decoder.start();
    // The rows go from the decoder through the resampling as they come, and
    // the source is never held whole. With a core to spare the decoder runs
    // ahead on a thread of its own.
    DecodedRows rows(decoder);
    const SimdLevel level = decoder.policy().simdLevel;
    if (turn.isIdentity()) {
        // The common case: the resampled rows go on through the sharpening
        // and the encoder as they come, too.
        ConvertedRows converted(size.width, size.height, settings, source, level);
        resample(rows, decoder.width(), decoder.height(), size.width, size.height,
                 converted.input(), stop, level);
        rows.finish();
        EncodedPhoto encoded = converted.finish();
        encoded.cutShort = decoder.cutShort();
        return encoded;
    }
    // Turned, the resampled picture is held whole to be turned: it is small.
    const Picture resampled = resampleTurned(rows, decoder.width(), decoder.height(), turn,
                                             size.width, size.height, stop, level);
    rows.finish();
    EncodedPhoto encoded = encodeConverted(resampled, settings, source, level);
    encoded.cutShort = decoder.cutShort();
    return encoded;
}

PictureSize convertedSize(int width, int height, const ConversionSettings& settings) {
    const PictureSize size =
        TargetSize(width, height, settings.SizePos, settings.Size, settings.BoxHeight);
    // A side raised to the least size (a thin strip's) is no enlarging of
    // the picture: only a side grown beyond both its source and that least
    // size keeps the source's own size.
    const auto grown = [](int target, int source) {
        return target > std::max(source, kMinSize);
    };
    if (settings.NoEnlarge && (grown(size.width, width) || grown(size.height, height))) {
        return {width, height};
    }
    return size;
}

namespace {

// What the settings carry from the source into the new file: nothing, the
// colour profile only, or the profile and the EXIF, XMP and IPTC.
OutgoingMetadata outgoingMetadata(const ConversionSettings& settings,
                                  const SourceMetadata& source) {
    OutgoingMetadata metadata;
    if (settings.Metadata == MetadataMode::None) {
        return metadata;
    }
    metadata.iccProfile = source.iccProfile;
    if (settings.Metadata == MetadataMode::All) {
        metadata.carried = readCarriedMetadata(source.markers);
    }
    return metadata;
}

}  // namespace

ConvertedRows::ConvertedRows(int width, int height, const ConversionSettings& settings,
                             const SourceMetadata& source, SimdLevel level)
    : width_(width),
      height_(height),
      settings_(settings),
      encoder_(encoderFor(OutputFormat::Jpeg, width, height, settings.Progressive,
                          outgoingMetadata(settings, source))),
      sharpening_(width, height, settings.Sharp, sharpenedRowsDestination(), level) {}

RowSink& ConvertedRows::sharpenedRowsDestination() {
    if (settings_.MaxFileSize > 0) {
        return kept_.emplace(width_, height_);
    }
    encoding_ = encoder_->start(encoderQuality(settings_.Quality));
    return *encoding_;
}

QByteArray ConvertedRows::encodeKept(const Picture& sharpened, int quality) const {
    const std::unique_ptr<EncodingRows> encoding = encoder_->start(quality);
    sendRows(sharpened, *encoding);
    encoding->finish();
    return encoding->takeBytes();
}

EncodedPhoto ConvertedRows::finish() {
    sharpening_.finish();
    const int quality = encoderQuality(settings_.Quality);
    if (encoding_) {
        return {encoding_->takeBytes(), quality, true};
    }
    const Picture sharpened = kept_->take();
    LimitedEncoding limited = encodeWithinSize(
        quality, settings_.MaxFileSize, [&](int q) { return encodeKept(sharpened, q); });
    return {std::move(limited.bytes), limited.quality, limited.fits};
}

EncodedPhoto encodeConverted(const Picture& resampled, const ConversionSettings& settings,
                            const SourceMetadata& source, SimdLevel level) {
    ConvertedRows converted(resampled.width(), resampled.height(), settings, source, level);
    sendRows(resampled, converted.input());
    return converted.finish();
}

}  // namespace kobaru
