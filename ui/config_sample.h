// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/conversion_error.h"
#include "core/conversion_settings.h"
#include "core/picture.h"
#include "core/stop_flag.h"
#include "core/target_size.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kobaru {

// The converted sample: the JPEG as a batch would write it, and that JPEG
// decoded again (without interblock smoothing) for showing its artefacts.
struct ConvertedSample {
    QByteArray jpeg;
    Picture shown;
    int quality = 0;               // the quality written (a file-size limit may lower it)
    bool withinSizeLimit = true;   // false: over the limit even at the lowest quality
};

// The detail-settings dialog's sample picture: the bytes of one JPEG file,
// upright by its EXIF orientation when the conversion follows it, and, once
// decoded, its picture (kept for the next conversion). A file whose header
// cannot be read is still the sample: every conversion then fails with the
// header's error, until another file is loaded.
class ConfigSample {
  public:
    // Takes `bytes` (of readPhotoFile, from `path`) as the sample and reads
    // their header. Throws the header's ConversionError, the bytes staying
    // the sample; every failure names `path`.
    void load(QByteArray bytes, bool followOrientation, const QString& path,
              ColourMode colour = ColourMode::Keep);
    void clear();
    bool isEmpty() const { return !loaded; }

    // The sample's sides as it is shown (upright).
    int width() const;
    int height() const;

    // The size the converted sample gets: the sample's upright sides, never
    // turned as chosen, brought to the settings' size.
    PictureSize targetSize(const ConversionSettings& settings) const;

    // The conversion of the sample to `target`, exactly as a batch converts
    // the file when it is not turned: a function to run off the interface
    // thread (it shares the sample's decoded picture). Throws, when called,
    // ConversionError or ConversionStopped.
    using Conversion = std::function<ConvertedSample(const StopFlag&)>;
    Conversion conversion(PictureSize target, const ConversionSettings& settings) const;

  private:
    class Source;
    void throwIfUnreadable() const;
    static ConvertedSample convert(Source& source, PictureSize target,
                                   const ConversionSettings& settings, const StopFlag& stop);

    std::shared_ptr<Source> source;
    std::optional<Failure> headerError;
    QString path;
    bool loaded = false;
};

}  // namespace kobaru
