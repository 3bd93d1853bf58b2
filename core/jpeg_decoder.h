// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/jpeg_marker.h"
#include "core/picture.h"
#include "core/source_colour.h"
#include "core/stop_flag.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

struct KobaruJpegDecoder;
struct KobaruJpegStatus;

namespace kobaru {

enum class JpegScale { Full = 1, Half = 2, Quarter = 4, Eighth = 8 };
enum class JpegPerformance { BestQuality, BestSpeed };

// The most pixels a picture may have, read or made: more than any camera
// gives, far less than a header can claim (65535 x 65535). A file beyond it
// would take minutes and gigabytes before it could fail.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 30;

// The most APPn markers, and payload bytes, a decode keeps (saveMarkers);
// the file's later ones are passed over.
inline constexpr int kMaxSavedMarkers = 1000;
inline constexpr std::uint64_t kMaxSavedMarkerBytes = std::uint64_t{24} << 20;

// Throws ConversionError (picture too large) for a picture of more pixels
// than kMaxPicturePixels (or with a negative side).
void checkPictureSize(std::int64_t width, std::int64_t height);

struct JpegDecodeOptions {
    JpegScale scale = JpegScale::Full;
    JpegPerformance performance = JpegPerformance::BestQuality;
    bool smoothing = true;
    // Keep the APP1, APP2 and APP13 markers (EXIF, ICC profile, XMP, IPTC).
    bool saveMarkers = false;
    // An upper bound on the memory the decode may take; 0: what the system
    // has available at the time of decoding.
    std::uint64_t memoryLimit = 0;
    // Asked while decoding; a request ends the decode with ConversionStopped.
    const StopFlag* stop = nullptr;
    // Manage the colours by the file's ICC profile (sourceColour): the rows
    // come out converted where the mode asks for it. None: the pixels as the
    // library decodes them, with no profile read.
    std::optional<ColourMode> colour;
};

// One decode of a JPEG file's bytes, a few rows at a time: the header is read
// on construction, then start(), readRows() until every row is read, and
// finish(). Every failure throws ConversionError with its cause (the
// library's code and message); the bytes must outlive the decoder.
class JpegDecoder {
  public:
    JpegDecoder(const QByteArray& bytes, const JpegDecodeOptions& options);
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // The output size at the requested scale.
    int width() const { return width_; }
    int height() const { return height_; }
    // Grayscale files give one palette index a pixel, others three bytes.
    bool paletteOutput() const { return palette_; }
    bool progressive() const { return progressive_; }
    int componentCount() const { return components_; }
    // How the file's pixels are stored (before any conversion to RGB).
    PixelLayout pixelLayout() const { return layout_; }
    // With the `colour` option: the conversion applied to the rows and the
    // profile that describes them.
    const SourceColour& colour() const { return colour_; }

    std::vector<JpegMarker> markers() const;
    // The ICC profile of the APP2 markers (saveMarkers), empty without one.
    QByteArray iccProfile();

    // Starts decompressing; refuses first a decode the memory cannot hold.
    void start();
    // After start() and before finish(), for palette output.
    std::vector<Rgb> paletteEntries() const;
    // Decodes the next rows (at most `count`) into `rows`; answers how many.
    int readRows(std::uint8_t** rows, int count);
    int rowsRead() const { return rowsRead_; }
    // Throws ConversionError (out of memory) when `bytes` more would not
    // fit in the decode's memory limit (or the memory the system has).
    void ensureMemoryFor(std::uint64_t bytes) const;
    // Decodes every row into `picture`, which must be of this decoder's size
    // and format, then finishes.
    void readAll(Picture& picture);
    // After the last row: reads the rest of the file.
    void finish();

  private:
    [[noreturn]] void fail(const KobaruJpegStatus& status) const;
    std::uint64_t budget() const;
    void manageColour(ColourMode mode);

    KobaruJpegDecoder* decoder_ = nullptr;
    JpegDecodeOptions options_;
    int width_ = 0;
    int height_ = 0;
    bool palette_ = false;
    bool progressive_ = false;
    int components_ = 0;
    PixelLayout layout_ = PixelLayout::Rgb;
    SourceColour colour_;
    int rowsRead_ = 0;
};

// The picture of `bytes` decoded whole: 24-bit, or 8-bit palette for a
// grayscale file.
Picture decodeJpeg(const QByteArray& bytes, const JpegDecodeOptions& options);

}  // namespace kobaru
