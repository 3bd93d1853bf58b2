#pragma once

#include "core/conversion_settings.h"
#include "core/jpeg_image.h"
#include "core/picture.h"
#include "core/target_size.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kobaru {

// The converted sample: the JPEG as a batch would write it, and that JPEG
// decoded again (without interblock smoothing) for showing its artefacts.
struct ConvertedSample {
    QByteArray jpeg;
    Picture shown;
};

// The detail-settings dialog's sample picture: the bytes of one JPEG file
// and, once converted, its decoded picture (kept for the next conversion).
// A file whose header cannot be read is still the sample: every conversion
// then fails with the header's error, until another file is loaded.
class ConfigSample {
  public:
    // Takes `bytes` (of readJpegFile) as the sample and reads their header. Throws the
    // header's ConversionError, the bytes staying the sample.
    void load(QByteArray bytes);
    void clear();
    bool isEmpty() const { return !loaded; }

    int width() const { return jpeg.width(); }
    int height() const { return jpeg.height(); }

    // The size the converted sample gets: the sample's own sides, never
    // turned, with the side `settings.SizePos` names brought to `settings.Size`.
    PictureSize targetSize(const ConversionSettings& settings) const;

    // Resamples and sharpens the sample to `target` and encodes it, exactly
    // as a batch converts a file that is not turned. Throws ConversionError.
    ConvertedSample convert(PictureSize target, const ConversionSettings& settings);

  private:
    void throwIfUnreadable() const;

    JpegImage jpeg;
    std::optional<QString> headerError;
    bool loaded = false;
};

}  // namespace kobaru
