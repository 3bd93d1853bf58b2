// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/config_sample.h"

#include "core/conversion_error.h"
#include "core/convert_file.h"
#include "core/photo_image.h"
#include "core/photo_decoder.h"
#include "core/picture_turn.h"
#include "core/resample.h"

#include <mutex>

namespace kobaru {

// The sample's file, read once; its upright picture is decoded by the first
// conversion that needs it and kept for the later ones.
class ConfigSample::Source {
  public:
    Source(QByteArray bytes, bool followOrientation, ColourMode colour)
        : bytes(std::move(bytes)), colour(colour), followOrientation(followOrientation) {
        if (this->bytes.isEmpty()) {
            throw ConversionError(Failure{FailureKind::EmptyFile});  // as the batch says it
        }
        DecodeOptions options;
        options.saveMarkers = true;
        options.colour = colour;
        options.applyOwnTurns = followOrientation;
        const std::unique_ptr<PhotoDecoder> decoder = openPhotoDecoder(this->bytes, options);
        metadata.markers = decoder->markers();
        metadata.iccProfile = decoder->colour().profile;
        upright = followOrientation ? Turn::fromExifOrientation(decoder->orientation()) : Turn();
        width = upright.turnedWidth(decoder->width(), decoder->height());
        height = upright.turnedHeight(decoder->width(), decoder->height());
    }

    const Picture& picture(const StopFlag& stop) {
        std::lock_guard lock(mutex);
        if (!decoded) {
            DecodeOptions options;
            options.stop = &stop;
            options.colour = colour;
            options.applyOwnTurns = followOrientation;
            const std::unique_ptr<PhotoDecoder> decoder = openPhotoDecoder(bytes, options);
            decoder->start();
            decoded = decodeTurned(*decoder, upright);
        }
        return *decoded;
    }

    const QByteArray bytes;
    const ColourMode colour;
    const bool followOrientation;
    SourceMetadata metadata;
    Turn upright;
    int width = 0;
    int height = 0;

  private:
    std::mutex mutex;
    std::optional<Picture> decoded;
};

void ConfigSample::load(QByteArray bytes, bool followOrientation, const QString& path,
                        ColourMode colour) {
    loaded = true;
    headerError.reset();
    source.reset();
    this->path = path;
    try {
        source = std::make_shared<Source>(std::move(bytes), followOrientation, colour);
    } catch (const ConversionError& e) {
        headerError = withPath(e.failure(), path);
        throw ConversionError(*headerError);
    }
}

void ConfigSample::clear() {
    source.reset();
    headerError.reset();
    loaded = false;
}

int ConfigSample::width() const {
    return source ? source->width : 0;
}

int ConfigSample::height() const {
    return source ? source->height : 0;
}

void ConfigSample::throwIfUnreadable() const {
    if (headerError) {
        throw ConversionError(*headerError);
    }
}

PictureSize ConfigSample::targetSize(const ConversionSettings& settings) const {
    throwIfUnreadable();
    return convertedSize(width(), height(), settings);
}

ConfigSample::Conversion ConfigSample::conversion(PictureSize target,
                                                  const ConversionSettings& settings) const {
    throwIfUnreadable();
    return [source = source, target, settings, path = path](const StopFlag& stop) {
        return namingFile(path, [&] { return convert(*source, target, settings, stop); });
    };
}

ConvertedSample ConfigSample::convert(Source& source, PictureSize target,
                                      const ConversionSettings& settings, const StopFlag& stop) {
    ConvertedSample converted;
    {
        Picture picture = resample(source.picture(stop), target.width, target.height);
        throwIfStopped(&stop);
        EncodedJpeg encoded = encodeConverted(picture, settings, source.metadata);
        converted.jpeg = std::move(encoded.bytes);
        converted.quality = encoded.quality;
        converted.withinSizeLimit = encoded.withinSizeLimit;
    }
    DecodeOptions options;
    options.smoothing = false;
    converted.shown = decodePhoto(converted.jpeg, options);
    return converted;
}

}  // namespace kobaru
