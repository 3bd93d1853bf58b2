#pragma once

#include "core/conversion_settings.h"
#include "core/stop_flag.h"

#include <QByteArray>
#include <QString>

namespace kobaru {

// Converts one file into the bytes of the new JPEG: load, turn upright and as
// chosen, compute the new size, resample and sharpen, encode, carry the
// chosen metadata over. Throws ConversionError, or ConversionStopped when
// `stop` is requested.
QByteArray convertFile(const QString& inputPath, const ConversionSettings& settings,
                       const StopFlag* stop = nullptr);

// The same for the bytes of a file already read.
QByteArray convertJpeg(const QByteArray& bytes, const ConversionSettings& settings,
                       const StopFlag* stop = nullptr);

}  // namespace kobaru
