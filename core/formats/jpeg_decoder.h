// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/formats/photo_decoder.h"

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct KobaruJpegDecoder;
struct KobaruJpegStatus;

namespace kobaru {

// The most APPn markers, and payload bytes, a decode keeps (saveMarkers);
// the file's later ones are passed over.
inline constexpr int kMaxSavedMarkers = 1000;
inline constexpr std::uint64_t kMaxSavedMarkerBytes = std::uint64_t{24} << 20;

class PlaneDecodes;

// Throws the ConversionError (or ConversionStopped) a failed libjpeg call
// stands for, with the library's own code and message.
[[noreturn]] void throwJpegFailure(const KobaruJpegStatus& status);

// One decode of a JPEG file's bytes, a few rows at a time: the header is read
// on construction, then start(), readRows() until every row is read, and
// finish(). Every failure throws ConversionError with its cause (the
// library's code and message); the bytes must outlive the decoder.
class JpegDecoder : public PhotoDecoder {
  public:
    JpegDecoder(const QByteArray& bytes, const DecodeOptions& options);
    ~JpegDecoder() override;
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // The output size at the requested scale.
    int width() const override { return width_; }
    int height() const override { return height_; }
    // Grayscale files give one palette index a pixel, others three bytes.
    bool paletteOutput() const override { return palette_; }
    bool progressive() const { return progressive_; }
    int componentCount() const { return components_; }
    // How the file's pixels are stored (before any conversion to RGB).
    PixelLayout pixelLayout() const { return layout_; }
    // With the `colour` option: the conversion applied to the rows and the
    // profile that describes them.
    const SourceColour& colour() const override { return colour_; }

    // Made from the decoder's saved markers the first time they are asked for.
    const std::vector<JpegMarker>& markers() const override;
    // Read from the saved markers where they lie, without copying them.
    int orientation() const override;
    std::uint64_t decodeMemory() const override;
    // The ICC profile of the APP2 markers (saveMarkers), empty without one.
    QByteArray iccProfile();

    // Starts decompressing; refuses first a decode the memory cannot hold.
    // With a core to spare, a progressive YCbCr file is decoded by two
    // decoders at once, one for luma and one for chroma (PlaneDecodes).
    void start() override;
    // Whether start() shared the decode out that way.
    bool decodingPlanesApart() const { return planes_ != nullptr; }
    std::vector<Rgb> paletteEntries() const override;
    int readRows(std::uint8_t** rows, int count) override;
    int rowsRead() const override { return rowsRead_; }
    void finish() override;

    bool cutShort() const override { return dataEnded_->load(std::memory_order_relaxed); }

    bool passesOverRowsCheaply() const override { return !progressive_ && !palette_; }
    std::unique_ptr<PhotoDecoder> secondDecoder() const override;
    // Passes over whole bands of MCUs at once and leaves the rest of a band
    // for the next readRows() (see kobaru_jpeg_decoder_skip), so any number
    // of calls gives the rows a decode from the top gives.
    void skipRows(int count) override;

  private:
    JpegDecoder(const QByteArray& bytes, const DecodeOptions& options,
                std::shared_ptr<std::atomic<bool>> dataEnded);
    [[noreturn]] void fail(const KobaruJpegStatus& status) const;
    void passOverInLibraryTo(int row);
    void manageColour(ColourMode mode);

    // Shared, not copied: for a second decoder of the same file.
    const QByteArray bytes_;
    // Set by whichever decoder of these bytes (a second one, a plane's) met
    // their end before the picture's.
    const std::shared_ptr<std::atomic<bool>> dataEnded_;
    KobaruJpegDecoder* decoder_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool palette_ = false;
    bool progressive_ = false;
    int components_ = 0;
    PixelLayout layout_ = PixelLayout::Rgb;
    SourceColour colour_;
    bool ycc_ = false;
    int bandHeight_ = 1;
    int rowsRead_ = 0;     // made or passed over
    int libraryRow_ = 0;   // the library's next row: rowsRead_ or, after a pass, fewer
    std::unique_ptr<PlaneDecodes> planes_;
    mutable std::optional<std::vector<JpegMarker>> markers_;
};

}  // namespace kobaru
