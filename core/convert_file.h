#pragma once

#include "core/conversion_settings.h"

#include <QByteArray>
#include <QString>

namespace kobaru {

// The options of a batch as the main window holds them: the size still as the
// text of its field, read as an integer for each file.
struct BatchOptions {
    SizeMode sizePos = SizeMode::smLongSide;
    QString sizeText = QStringLiteral("160");
    int sharp = 3;
    int quality = 70;
    bool progressive = false;
    RotationMode rotation = RotationMode::rmNone;
    QString addName = QStringLiteral("-s");
};

// Converts one file into the bytes of the new JPEG: load, turn, compute the
// new size, resample and sharpen, encode. Throws ConversionError.
QByteArray convertFile(const QString& inputPath, const BatchOptions& options);

}  // namespace kobaru
