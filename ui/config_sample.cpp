// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/config_sample.h"

#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"
#include "core/formats/decoded_photo.h"
#include "core/formats/photo_decoder.h"
#include "core/pixels/picture_turn.h"

#include <mutex>

namespace kobaru {

// The sample's file, read once, with its header as a conversion reads it;
// its picture is decoded by the first conversion that needs it and kept for
// the later ones.
class ConfigSample::Source {
  public:
    Source(QByteArray bytes, const ConversionSettings& settings)
        : bytes(std::move(bytes)), options(conversionDecodeOptions(settings)) {
        if (this->bytes.isEmpty()) {
            throw ConversionError(Failure{FailureKind::EmptyFile});  // as the batch says it
        }
        header = openPhotoDecoder(this->bytes, options);
    }

    // Whether the settings decode the file as this source does: the options
    // that change the rows, their colours or the markers are the same.
    bool decodesFor(const ConversionSettings& settings) const {
        const DecodeOptions wanted = conversionDecodeOptions(settings);
        return wanted.saveMarkers == options.saveMarkers && wanted.colour == options.colour &&
               wanted.applyOwnTurns == options.applyOwnTurns;
    }

    // Decoded once, by the first conversion that asks; a later one waits for
    // it. The decode goes on when the conversion that began it is replaced
    // (the next one needs it too) and ends only when the sample is dropped.
    const DecodedPhoto& decoded() {
        std::lock_guard lock(mutex);
        if (!photo) {
            DecodeOptions decoding = options;
            decoding.stop = &dropped;
            photo.emplace(bytes, decoding);
        }
        return *photo;
    }

    const QByteArray bytes;
    const DecodeOptions options;
    // Only read on the interface thread, for the sizes.
    std::unique_ptr<PhotoDecoder> header;
    StopFlag dropped;

  private:
    std::mutex mutex;
    std::optional<DecodedPhoto> photo;
};

void ConfigSample::load(QByteArray bytes, const ConversionSettings& settings,
                        const QString& path) {
    clear();
    loaded = true;
    this->path = path;
    try {
        source = std::make_shared<Source>(std::move(bytes), settings);
    } catch (const ConversionError& e) {
        headerError = withPath(e.failure(), path);
        throw ConversionError(*headerError);
    }
    const PhotoDecoder& header = *source->header;
    const Turn upright = settings.FollowOrientation
                             ? Turn::fromExifOrientation(header.orientation())
                             : Turn();
    uprightWidth = upright.turnedWidth(header.width(), header.height());
    uprightHeight = upright.turnedHeight(header.width(), header.height());
}

void ConfigSample::clear() {
    if (source) {
        source->dropped.request();
    }
    source.reset();
    headerError.reset();
    uprightWidth = 0;
    uprightHeight = 0;
    loaded = false;
}

int ConfigSample::width() const {
    return uprightWidth;
}

int ConfigSample::height() const {
    return uprightHeight;
}

ConfigSample::Source& ConfigSample::sourceFor(const ConversionSettings& settings) {
    if (headerError) {
        throw ConversionError(*headerError);
    }
    if (!source->decodesFor(settings)) {
        std::shared_ptr<Source> other =
            namingFile(path, [&] { return std::make_shared<Source>(source->bytes, settings); });
        source->dropped.request();
        source = std::move(other);
    }
    return *source;
}

PictureSize ConfigSample::targetSize(const ConversionSettings& settings) {
    return convertedSize(*sourceFor(settings).header, settings);
}

ConfigSample::Conversion ConfigSample::conversion(const ConversionSettings& settings) {
    sourceFor(settings);
    return [source = source, settings, path = path](const StopFlag& stop) {
        return namingFile(path, [&] { return convert(*source, settings, stop); });
    };
}

ConvertedSample ConfigSample::convert(Source& source, const ConversionSettings& settings,
                                      const StopFlag& stop) {
    ConvertedSample converted;
    {
        const std::unique_ptr<PhotoDecoder> decoder = source.decoded().decoder();
        EncodedPhoto encoded = convertDecoded(*decoder, settings, &stop);
        converted.file = std::move(encoded.bytes);
        converted.quality = encoded.quality;
        converted.withinSizeLimit = encoded.withinSizeLimit;
    }
    DecodeOptions options;
    options.smoothing = false;
    converted.shown = decodePhoto(converted.file, options);
    return converted;
}

}  // namespace kobaru
