#include "core/convert_file.h"

#include "core/jpeg_image.h"
#include "core/parse_integer.h"
#include "core/rotate_image.h"
#include "core/shrink.h"
#include "core/target_size.h"

namespace kobaru {

QByteArray convertFile(const QString& inputPath, const BatchOptions& options) {
    JpegImage source;
    source.loadFromFile(inputPath);
    if (options.rotation != RotationMode::rmNone) {
        Picture picture = source.takePicture();
        RotateImage(options.rotation, picture);
        source.assign(std::move(picture));
    }
    const PictureSize size = TargetSize(source.width(), source.height(), options.sizePos,
                                        parseInteger(options.sizeText));
    const Picture shrunk = Shrink(source.takePicture(), size.width, size.height, options.sharp);
    return encodeJpeg(shrunk, encoderQuality(options.quality), options.progressive);
}

}  // namespace kobaru
