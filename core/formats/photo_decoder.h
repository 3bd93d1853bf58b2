// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/jpeg_marker.h"
#include "core/base/picture.h"
#include "core/colour/source_colour.h"
#include "core/base/decode_policy.h"
#include "core/base/stop_flag.h"
#include "core/base/whole_frame_budget.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kobaru {

// A reduced decode: a picture at a fraction of its size, and faster at a
// small cost in quality. A JPEG decodes so (its DCT scaled down); other
// formats always decode whole and at their best.
enum class DecodeScale { Full = 1, Half = 2, Quarter = 4, Eighth = 8 };
enum class DecodePerformance { BestQuality, BestSpeed };

// The most pixels a picture may have, read or made: more than any camera
// gives, far less than a header can claim (65535 x 65535). A file beyond it
// would take minutes and gigabytes before it could fail.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 30;

// Throws ConversionError for a picture with a negative side (invalid size)
// or of more pixels than kMaxPicturePixels (picture too large).
void checkPictureSize(std::int64_t width, std::int64_t height);

struct DecodeOptions {
    DecodeScale scale = DecodeScale::Full;
    DecodePerformance performance = DecodePerformance::BestQuality;
    bool smoothing = true;
    // Keep the photo's metadata (EXIF, ICC profile, XMP, IPTC) as JPEG APPn
    // markers (markers()).
    bool saveMarkers = false;
    // Apply the turns a format keeps beside its pixels as part of the picture
    // (HEIF's irot and imir); other formats leave turning to orientation().
    bool applyOwnTurns = true;
    // An upper bound on the memory the decode may take; 0: what the system
    // has available at the time of decoding.
    std::uint64_t memoryLimit = 0;
    // The most a decode that holds a whole picture keeps before it reduces
    // the picture (reduceToAtLeast).
    std::uint64_t wholeFrameBudget = kWholeFrameBudget;
    // Asked while decoding; a request ends the decode with ConversionStopped.
    const StopFlag* stop = nullptr;
    // Manage the colours by the file's ICC profile (sourceColour): the rows
    // come out converted where the mode asks for it. None: the pixels as the
    // library decodes them, with no profile read.
    std::optional<ColourMode> colour;
    // The cores the decode may share its work with, and how.
    DecodePolicy policy;
};

// One decode of a photo file's bytes, a few rows at a time, whatever its
// format: the header is read on construction, then start(), readRows() until
// every row is read, and finish(). Rows are 8-bit RGB, three bytes a pixel,
// or with paletteOutput() one palette index a pixel (grey pictures). Every
// failure throws ConversionError with its cause; the bytes must outlive the
// decoder.
class PhotoDecoder {
  public:
    virtual ~PhotoDecoder() = default;

    // The size of the rows (at the requested scale), before any turn.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool paletteOutput() const { return false; }
    // After start() and before finish(), for palette output.
    virtual std::vector<Rgb> paletteEntries() const { return {}; }
    // With the `colour` option: the conversion applied to the rows and the
    // profile that describes them.
    virtual const SourceColour& colour() const = 0;
    // The photo's metadata as the APPn markers a JPEG file would carry it in
    // (with saveMarkers): EXIF in APP1 "Exif\0\0" (more APP1s without an
    // identifier when it is larger than one marker holds), XMP in APP1, the
    // ICC profile in APP2, IPTC in APP13. Held by the decoder: copied only
    // by a caller that keeps them.
    virtual const std::vector<JpegMarker>& markers() const = 0;
    // The EXIF orientation (1..8) that turns the rows upright: by default the
    // one of markers() (photoOrientation).
    virtual int orientation() const;
    // The memory the decode holds at its peak beyond a few rows (a progressive
    // JPEG's coefficients, a picture a format can only decode whole).
    virtual std::uint64_t decodeMemory() const = 0;

    // Before start(): the least size the rows are wanted at. A format that
    // can only decode a picture whole (a WebP frame, an interlaced PNG) and
    // whose picture is beyond the options' wholeFrameBudget decodes it reduced, never
    // below this size: width() and height() then answer the reduced size.
    // Every other decode is left as it is.
    virtual void reduceToAtLeast(int leastWidth, int leastHeight) {
        (void)leastWidth;
        (void)leastHeight;
    }

    // Starts decoding; refuses first a decode the memory cannot hold.
    virtual void start() = 0;
    // Decodes the next rows (at most `count`) into `rows`; answers how many.
    virtual int readRows(std::uint8_t** rows, int count) = 0;
    virtual int rowsRead() const = 0;
    // After the last row: reads the rest of the file.
    virtual void finish() = 0;
    // After finish(): whether the data ended before the picture did, so
    // that its last part is the library's fill, not the photo (a JPEG cut
    // short; other formats refuse such data).
    virtual bool cutShort() const { return false; }

    // Whether rows can be passed over (skipRows) at a fraction of the cost of
    // decoding them, and a second decoder of the same bytes can decode a
    // later part of the picture while this one decodes the first: a
    // single-scan JPEG of three-byte rows. Every other format, a progressive
    // JPEG (whose every scan is read before the first row) and palette output
    // (dithered from row to row) cannot.
    virtual bool passesOverRowsCheaply() const { return false; }
    // Where it can: a decoder of the same bytes and options, not started,
    // whose rows after skipRows() are the very rows this one makes.
    virtual std::unique_ptr<PhotoDecoder> secondDecoder() const;
    // After start(): passes over the next `count` rows without making them.
    virtual void skipRows(int count);

    // Throws ConversionError (out of memory) when `bytes` more would not fit
    // in the decode's memory limit (or the memory the system has).
    void ensureMemoryFor(std::uint64_t bytes) const;
    // Decodes every row into `picture`, which must be of this decoder's size
    // and format, then finishes; with a core to spare, a second decoder
    // decodes the later rows meanwhile where the format allows it.
    void readAll(Picture& picture);

    // How the decode shares its work out (DecodeOptions::policy).
    const DecodePolicy& policy() const { return options_.policy; }

  protected:
    explicit PhotoDecoder(const DecodeOptions& options) : options_(options) {}
    // The memory a decode may take: the limit, or what the system has.
    std::uint64_t budget() const;

    const DecodeOptions options_;
};

// The format of a file, by its first bytes; the name never decides.
enum class PhotoFormat { Unknown, Jpeg, Heif, Png, Webp, Tiff, Gif, Bmp };
PhotoFormat photoFormatOf(const QByteArray& bytes);

// The decoder for `bytes` in whatever format they are; bytes of no known
// format go to the JPEG decoder, which refuses them as not a JPEG.
std::unique_ptr<PhotoDecoder> openPhotoDecoder(const QByteArray& bytes,
                                               const DecodeOptions& options);

// The picture of `decoder` (not started) decoded whole: 24-bit, or 8-bit
// palette for a grey one.
Picture decodeWhole(PhotoDecoder& decoder);

// The picture of `bytes` decoded whole: 24-bit, or 8-bit palette for a grey
// one.
Picture decodePhoto(const QByteArray& bytes, const DecodeOptions& options);

}  // namespace kobaru
