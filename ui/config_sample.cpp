#include "ui/config_sample.h"

#include "core/conversion_error.h"
#include "core/shrink.h"

namespace kobaru {

void ConfigSample::load(QByteArray bytes) {
    loaded = true;
    headerError.reset();
    try {
        jpeg.loadFromBytes(std::move(bytes));
    } catch (const ConversionError& e) {
        headerError = e.text();
        throw;
    }
}

void ConfigSample::clear() {
    jpeg = JpegImage();
    headerError.reset();
    loaded = false;
}

void ConfigSample::throwIfUnreadable() const {
    if (headerError) {
        throw ConversionError(*headerError);
    }
}

PictureSize ConfigSample::targetSize(const ConversionSettings& settings) const {
    throwIfUnreadable();
    return TargetSize(jpeg.width(), jpeg.height(), settings.SizePos, settings.Size);
}

ConvertedSample ConfigSample::convert(PictureSize target, const ConversionSettings& settings) {
    throwIfUnreadable();
    ConvertedSample converted;
    {
        const Picture shrunk = Shrink(jpeg.picture(), target.width, target.height, settings.Sharp);
        converted.jpeg = encodeJpeg(shrunk, encoderQuality(settings.Quality), settings.Progressive);
    }
    JpegImage written;
    written.loadFromBytes(converted.jpeg);
    written.setSmoothing(false);
    converted.shown = written.takePicture();
    return converted;
}

}  // namespace kobaru
