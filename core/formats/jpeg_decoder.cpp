// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/jpeg_decoder.h"

#include "core/base/conversion_error.h"
#include "core/formats/jpeg_codec.h"
#include "core/base/least_data.h"
#include "core/base/photo_metadata.h"
#include "core/formats/plane_decodes.h"
#include "core/formats/progressive_scans.h"
#include "files/memory_info.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace kobaru {
namespace {

static_assert(kMaxSavedMarkers == KOBARU_MAX_SAVED_MARKERS);
static_assert(kMaxSavedMarkerBytes == KOBARU_MAX_SAVED_MARKER_BYTES);

// libjpeg-turbo's own tools stop a progressive file after this many scans;
// real encoders write about ten.
constexpr int kMaxScans = 500;
// The work the scans of a file may ask for, in full passes over the picture
// (kobaru_jpeg_scan_work). Every encoder's progression stays far below:
// libjpeg's default script asks for about 3, the deepest successive
// approximation an 8-bit file can hold for about 12. A small file of many
// scans over a large picture asks for hundreds.
constexpr int kMaxScanPasses = 16;

int stopRequested(void* context) {
    return static_cast<const StopFlag*>(context)->requested() ? 1 : 0;
}

void noteDataEnded(void* context) {
    static_cast<std::atomic<bool>*>(context)->store(true, std::memory_order_relaxed);
}

KobaruDecodeOptions codecOptions(const DecodeOptions& options, std::uint64_t budget,
                                 std::atomic<bool>* dataEnded) {
    KobaruDecodeOptions codec{};
    codec.scale_denom = static_cast<int>(options.scale);
    codec.block_smoothing = options.smoothing ? 1 : 0;
    codec.best_speed = options.performance == DecodePerformance::BestSpeed ? 1 : 0;
    codec.max_memory = static_cast<unsigned long>(budget);
    codec.save_markers = options.saveMarkers || options.colour ? 1 : 0;
    codec.max_scans = kMaxScans;
    codec.max_scan_passes = kMaxScanPasses;
    codec.data_ended = noteDataEnded;
    codec.data_ended_context = dataEnded;
    if (options.stop != nullptr) {
        codec.should_stop = stopRequested;
        codec.stop_context = const_cast<StopFlag*>(options.stop);
    }
    return codec;
}

PixelLayout layoutOf(const KobaruJpegHeader& header) {
    if (header.cmyk != 0) {
        return header.inverted_cmyk != 0 ? PixelLayout::InvertedCmyk : PixelLayout::Cmyk;
    }
    return header.palette_output != 0 ? PixelLayout::Gray : PixelLayout::Rgb;
}

void convertCmykRow(void* conversion, const unsigned char* cmyk, unsigned char* rgb,
                    unsigned int width) {
    static_cast<const ColourConversion*>(conversion)->convert(cmyk, rgb, static_cast<int>(width));
}

}  // namespace

JpegDecoder::JpegDecoder(const QByteArray& bytes, const DecodeOptions& options)
    : JpegDecoder(bytes, options, std::make_shared<std::atomic<bool>>(false)) {}

JpegDecoder::JpegDecoder(const QByteArray& bytes, const DecodeOptions& options,
                         std::shared_ptr<std::atomic<bool>> dataEnded)
    : PhotoDecoder(options), bytes_(bytes), dataEnded_(std::move(dataEnded)) {
    const KobaruDecodeOptions codec = codecOptions(options_, budget(), dataEnded_.get());
    KobaruJpegHeader header{};
    KobaruJpegStatus status{};
    decoder_ =
        kobaru_jpeg_decoder_open(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                 static_cast<size_t>(bytes.size()), &codec, &header, &status);
    if (decoder_ == nullptr) {
        fail(status);
    }
    width_ = header.output_width;
    height_ = header.output_height;
    palette_ = header.palette_output != 0;
    progressive_ = header.progressive != 0;
    components_ = header.num_components;
    layout_ = layoutOf(header);
    bandHeight_ = std::max(header.band_height, 1);
    ycc_ = header.ycc != 0;
    if (options_.colour) {
        manageColour(*options_.colour);
    }
}

void JpegDecoder::manageColour(ColourMode mode) {
    colour_ = sourceColour(layout_, iccProfile(), mode);
    if (colour_.toSrgb &&
        (layout_ == PixelLayout::Cmyk || layout_ == PixelLayout::InvertedCmyk)) {
        kobaru_jpeg_decoder_convert_cmyk(decoder_, convertCmykRow,
                                         const_cast<ColourConversion*>(colour_.toSrgb.get()));
    }
}

JpegDecoder::~JpegDecoder() {
    kobaru_jpeg_decoder_close(decoder_);
}

void JpegDecoder::fail(const KobaruJpegStatus& status) const {
    throwJpegFailure(status);
}

void throwJpegFailure(const KobaruJpegStatus& status) {
    if (status.stopped != 0) {
        throw ConversionStopped{};
    }
    if (status.out_of_memory != 0) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
    if (status.too_much_work != 0) {
        throw ConversionError(Failure{FailureKind::TooManyScans});
    }
    // The library's own code and words, for the user and for a bug report.
    const QString words = QString::fromLocal8Bit(status.message);
    if (status.not_jpeg != 0) {
        throw ConversionError(Failure{FailureKind::NotAPicture, {}, 0, status.msg_code, words});
    }
    throw ConversionError(libraryError(QStringLiteral("JPEG"), status.msg_code, words));
}

namespace {

// The decoder's saved markers, each payload a copy, or (`inPlace`) a view of
// the decoder's own bytes that must not outlive it.
std::vector<JpegMarker> savedMarkers(const KobaruJpegDecoder* decoder, bool inPlace) {
    std::vector<JpegMarker> result;
    int code = 0;
    const unsigned char* data = nullptr;
    unsigned int length = 0;
    const void* cursor = nullptr;
    while (kobaru_jpeg_decoder_next_marker(decoder, &cursor, &code, &data, &length)) {
        const auto* bytes = reinterpret_cast<const char*>(data);
        const auto size = static_cast<qsizetype>(length);
        result.push_back(
            {code, inPlace ? QByteArray::fromRawData(bytes, size) : QByteArray(bytes, size)});
    }
    return result;
}

}  // namespace

const std::vector<JpegMarker>& JpegDecoder::markers() const {
    if (!markers_) {
        markers_ = savedMarkers(decoder_, false);
    }
    return *markers_;
}

int JpegDecoder::orientation() const {
    // A photo may carry megabytes of XMP; only a few bytes of it are read.
    return photoOrientation(savedMarkers(decoder_, true));
}

QByteArray JpegDecoder::iccProfile() {
    unsigned char* profile = nullptr;
    unsigned int length = 0;
    if (!kobaru_jpeg_decoder_icc_profile(decoder_, &profile, &length)) {
        return {};
    }
    QByteArray bytes(reinterpret_cast<const char*>(profile), static_cast<qsizetype>(length));
    kobaru_jpeg_free(profile);
    return bytes;
}

std::uint64_t JpegDecoder::decodeMemory() const {
    // A progressive file keeps every coefficient (two bytes each) to the end.
    if (!progressive_) {
        return 0;
    }
    return static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_) * 2u *
           static_cast<std::uint64_t>(components_);
}

void JpegDecoder::start() {
    // A header may declare a picture far larger than the file: refuse before
    // the library allocates, rather than have the system end the process. A
    // progressive file keeps every coefficient (two bytes each) until the end.
    checkPictureSize(width_, height_);
    // Nor may a header claim more than the file's scan data can hold.
    checkJpegData(bytes_);
    // A small file of many scans over a large picture is refused at once,
    // not after the work the bound allows.
    if (progressive_ && scansAskTooMuch(bytes_, kMaxScanPasses)) {
        throw ConversionError(Failure{FailureKind::TooManyScans});
    }
    ensureMemoryFor(decodeMemory());
    if (progressive_ && ycc_ && !palette_) {
        planes_ = PlaneDecodes::startIfWorthIt(
            bytes_, codecOptions(options_, budget(), dataEnded_.get()), width_, height_,
            decodeMemory(), budget(), kMaxScans, policy());
        if (planes_) {
            return;
        }
    }
    KobaruJpegStatus status{};
    if (!kobaru_jpeg_decoder_start(decoder_, &status)) {
        fail(status);
    }
}

std::vector<Rgb> JpegDecoder::paletteEntries() const {
    std::array<unsigned char, 256 * 3> palette{};
    const int count = kobaru_jpeg_decoder_palette(decoder_, palette.data());
    std::vector<Rgb> entries(static_cast<std::size_t>(count));
    if (colour_.toSrgb && layout_ == PixelLayout::Gray) {
        // The palette's grays: one value each, converted like a row.
        std::array<std::uint8_t, 256> grays{};
        for (int i = 0; i < count; ++i) {
            grays[static_cast<std::size_t>(i)] = palette[3 * i];
        }
        colour_.toSrgb->convert(grays.data(), palette.data(), count);
    }
    for (int i = 0; i < count; ++i) {
        entries[static_cast<std::size_t>(i)] = {palette[3 * i], palette[3 * i + 1],
                                                palette[3 * i + 2]};
    }
    return entries;
}

int JpegDecoder::readRows(std::uint8_t** rows, int count) {
    int read = 0;
    if (planes_) {
        read = planes_->readRows(rows, count);
    } else {
        passOverInLibraryTo(rowsRead_);  // the rest of a band passed over
        KobaruJpegStatus status{};
        read = kobaru_jpeg_decoder_read(decoder_, rows, count, &status);
        if (read < 0) {
            fail(status);
        }
    }
    if (colour_.toSrgb && layout_ == PixelLayout::Rgb) {
        for (int i = 0; i < read; ++i) {
            colour_.toSrgb->convert(rows[i], rows[i], width_);
        }
    }
    rowsRead_ += read;
    libraryRow_ += read;
    return read;
}

std::unique_ptr<PhotoDecoder> JpegDecoder::secondDecoder() const {
    if (!passesOverRowsCheaply()) {
        return PhotoDecoder::secondDecoder();
    }
    // Where the data ends, it ends for both parts.
    return std::unique_ptr<PhotoDecoder>(new JpegDecoder(bytes_, options_, dataEnded_));
}

void JpegDecoder::skipRows(int count) {
    if (!passesOverRowsCheaply()) {
        PhotoDecoder::skipRows(count);
    }
    rowsRead_ = std::min(rowsRead_ + std::max(count, 0), height_);
    passOverInLibraryTo(rowsRead_ - rowsRead_ % bandHeight_);
}

void JpegDecoder::passOverInLibraryTo(int row) {
    if (row <= libraryRow_) {
        return;
    }
    KobaruJpegStatus status{};
    const int skipped = kobaru_jpeg_decoder_skip(decoder_, row - libraryRow_, &status);
    if (skipped < 0) {
        fail(status);
    }
    libraryRow_ += skipped;
}

void JpegDecoder::finish() {
    if (planes_) {
        planes_->finish();
        return;
    }
    passOverInLibraryTo(rowsRead_);
    KobaruJpegStatus status{};
    if (!kobaru_jpeg_decoder_finish(decoder_, &status)) {
        fail(status);
    }
}

}  // namespace kobaru
