#include "core/convert_file.h"

#include "core/jpeg_image.h"
#include "core/rotate_image.h"
#include "core/shrink.h"
#include "core/target_size.h"

namespace kobaru {

QByteArray convertFile(const QString& inputPath, const ConversionSettings& settings) {
    JpegImage source;
    source.loadFromFile(inputPath);
    if (settings.Rotation != RotationMode::rmNone) {
        Picture picture = source.takePicture();
        RotateImage(settings.Rotation, picture);
        source.assign(std::move(picture));
    }
    const PictureSize size =
        TargetSize(source.width(), source.height(), settings.SizePos, settings.Size);
    const Picture shrunk = Shrink(source.takePicture(), size.width, size.height, settings.Sharp);
    return encodeJpeg(shrunk, encoderQuality(settings.Quality), settings.Progressive);
}

}  // namespace kobaru
