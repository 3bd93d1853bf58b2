// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_error.h"
#include "core/base/conversion_settings.h"
#include "core/base/picture.h"
#include "core/base/stop_flag.h"
#include "core/run/target_size.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kobaru {

// The converted sample: the very file a batch writes from the sample with
// the same options, and that file decoded again (without interblock
// smoothing) for showing its artefacts.
struct ConvertedSample {
    QByteArray file;  // the new file's bytes
    Picture shown;
    int quality = 0;               // the quality written (a file-size limit may lower it)
    bool withinSizeLimit = true;   // false: over the limit even at the lowest quality
};

// The detail-settings dialog's sample picture: the bytes of one photo file
// and, once a conversion has decoded them, their picture, kept for the next
// conversions so that a change of the settings neither reads nor decodes the
// file again. Every conversion is the batch's own (convertDecoded), turns,
// metadata and file-size limit included. A file whose header cannot be read
// is still the sample: every conversion then fails with the header's error,
// until another file is loaded.
class ConfigSample {
  public:
    // Takes `bytes` (of readPhotoFile, from `path`) as the sample and reads
    // their header as a conversion with `settings` does. Throws the header's
    // ConversionError, the bytes staying the sample; every failure names
    // `path`.
    void load(QByteArray bytes, const ConversionSettings& settings, const QString& path);
    void clear();
    bool isEmpty() const { return !loaded; }

    // The sample's sides upright, as its photo is seen (by its EXIF
    // orientation when the settings of the load follow it).
    int width() const;
    int height() const;

    // The size the converted sample gets, turned as the settings say.
    PictureSize targetSize(const ConversionSettings& settings);

    // The conversion of the sample with `settings`: a function to run off
    // the interface thread (it shares the sample's decoded picture). Throws,
    // when called, ConversionError or ConversionStopped.
    using Conversion = std::function<ConvertedSample(const StopFlag&)>;
    Conversion conversion(const ConversionSettings& settings);

  private:
    class Source;
    // The source decoded as `settings` decode it: the one there is, or a new
    // one of the same bytes where the settings decode otherwise.
    Source& sourceFor(const ConversionSettings& settings);
    static ConvertedSample convert(Source& source, const ConversionSettings& settings,
                                   const StopFlag& stop);

    std::shared_ptr<Source> source;
    std::optional<Failure> headerError;
    QString path;
    int uprightWidth = 0;
    int uprightHeight = 0;
    bool loaded = false;
};

}  // namespace kobaru
