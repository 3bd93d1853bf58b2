#pragma once

#include "core/conversion_settings.h"

#include <QByteArray>
#include <QString>

namespace kobaru {

// Converts one file into the bytes of the new JPEG: load, turn, compute the
// new size, resample and sharpen, encode. Throws ConversionError.
QByteArray convertFile(const QString& inputPath, const ConversionSettings& settings);

}  // namespace kobaru
