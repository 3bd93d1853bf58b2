// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/plane_decodes.h"

#include "core/base/conversion_error.h"
#include "core/formats/jpeg_decoder.h"
#include "core/pixels/picture_kernels.h"
#include "core/formats/progressive_scans.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace kobaru {
namespace {

constexpr int kBatch = 16;
constexpr int kRingRows = 4 * kBatch;

// Measured on photos: reading scans costs about 33 ms a megabyte, the work
// two decoders add about 2 to 3 ms a megapixel; this leaves a margin.
constexpr double kSparedBytesAPixel = 0.15;

// The most a second decode's coefficients may add (a 40-megapixel photo's):
// a giant progressive photo, which already holds gigabytes, is not doubled.
constexpr std::uint64_t kMostSecondDecodeMemory = std::uint64_t{256} << 20;
// The most every chroma row may take (a 40-megapixel photo's) to be made
// at once; beyond it, and where the memory is short, a ring of kRingRows.
constexpr std::uint64_t kMostHeldChroma = std::uint64_t{80} << 20;

}  // namespace

std::unique_ptr<PlaneDecodes> PlaneDecodes::startIfWorthIt(const QByteArray& jpeg,
                                                           KobaruDecodeOptions codec, int width,
                                                           int height, std::uint64_t decodeMemory,
                                                           std::uint64_t budget, int maxScans,
                                                           const DecodePolicy& policy) {
    const std::uint64_t staging = static_cast<std::uint64_t>(width) * 3 * kBatch;
    const std::uint64_t ringRows = static_cast<std::uint64_t>(width) * 2 * kRingRows;
    const std::uint64_t everyRow =
        static_cast<std::uint64_t>(width) * 2 * static_cast<std::uint64_t>(height);
    if (decodeMemory > kMostSecondDecodeMemory ||
        2 * decodeMemory + staging + ringRows + width * kBatch > budget) {
        return nullptr;
    }
    std::optional<CorePool::Claim> core = policy.pool().spare();
    if (!core) {
        return nullptr;
    }
    std::optional<PlaneScans> planes = splitScansByPlane(jpeg, maxScans, codec.max_scan_passes);
    // What the asker is spared is reading the smaller of the two plane's own
    // scans; what it costs is a few more passes over the pixels (a second
    // decoder's memory and transforms, the joining). Light scans over many
    // pixels (a highly compressed or 4:4:4 photo) are not worth it.
    if (!planes || static_cast<double>(std::min(planes->lumaOnlyBytes, planes->chromaOnlyBytes)) <
                       kSparedBytesAPixel * width * height) {
        return nullptr;
    }
    // Where the memory allows, the helper makes every chroma row while the
    // asker still reads the luma scans (which take the longer), and then
    // ends: its core is spare again for the rows' own helper (DecodedRows),
    // which then decodes ahead while the asker resamples.
    const bool holdEveryRow =
        2 * decodeMemory + staging + everyRow + width * kBatch <= budget && everyRow <= kMostHeldChroma;
    std::unique_ptr<PlaneDecodes> decodes(new PlaneDecodes(
        std::move(planes->luma), std::move(planes->chroma), width, height, holdEveryRow,
        policy.simdLevel));
    codec.save_markers = 0;
    if (!decodes->open(codec)) {
        return nullptr;
    }
    try {
        decodes->helper_.start([d = decodes.get(), claim = std::move(*core)] { d->runHelper(); });
    } catch (const std::system_error&) {
        return nullptr;
    }
    if (!decodes->startBoth()) {
        return nullptr;
    }
    return decodes;
}

PlaneDecodes::PlaneDecodes(QByteArray luma, QByteArray chroma, int width, int height,
                           bool holdEveryRow, SimdLevel level)
    : lumaFile_(std::move(luma)),
      chromaFile_(std::move(chroma)),
      width_(width),
      height_(height),
      level_(level),
      lumaRows_(static_cast<std::size_t>(width) * kBatch),
      slots_(holdEveryRow ? std::max(height, 1) : std::min(kRingRows, std::max(height, 1))),
      ring_(new std::uint8_t[static_cast<std::size_t>(width) * 2 * static_cast<std::size_t>(slots_)]) {}

PlaneDecodes::~PlaneDecodes() {
    helper_.stopAndJoin();
    kobaru_jpeg_decoder_close(luma_);
    kobaru_jpeg_decoder_close(chroma_);
}

// Both files' headers, each with the planes it gives and the size the whole
// file gives (a different size would be a file cut wrongly).
bool PlaneDecodes::open(const KobaruDecodeOptions& codec) {
    const auto openOne = [&](const QByteArray& file, int planes) -> KobaruJpegDecoder* {
        KobaruDecodeOptions options = codec;
        options.planes = planes;
        KobaruJpegHeader header{};
        KobaruJpegStatus status{};
        KobaruJpegDecoder* decoder = kobaru_jpeg_decoder_open(
            reinterpret_cast<const unsigned char*>(file.constData()),
            static_cast<size_t>(file.size()), &options, &header, &status);
        if (decoder != nullptr && (header.output_width != width_ ||
                                   header.output_height != height_ || header.ycc == 0)) {
            kobaru_jpeg_decoder_close(decoder);
            return nullptr;
        }
        return decoder;
    };
    luma_ = openOne(lumaFile_, KOBARU_PLANES_LUMA);
    chroma_ = openOne(chromaFile_, KOBARU_PLANES_ALL);
    return luma_ != nullptr && chroma_ != nullptr;
}

// Reads the luma scans here while the helper reads the chroma ones.
bool PlaneDecodes::startBoth() {
    KobaruJpegStatus status{};
    const bool lumaStarted = kobaru_jpeg_decoder_start(luma_, &status) != 0;
    HelperThread::Lock lock = helper_.lock();
    helper_.awaitFromOwner(lock, [&] { return chromaStart_ != ChromaStart::NotYet; });
    if ((!lumaStarted && status.stopped != 0) || chromaStart_ == ChromaStart::Stopped) {
        throw ConversionStopped{};
    }
    return lumaStarted && chromaStart_ == ChromaStart::Started;
}

// Reads the chroma scans, then makes the chroma rows ahead of the asker, who
// decodes the luma rows and joins the two.
void PlaneDecodes::runHelper() {
    KobaruJpegStatus status{};
    const bool started = kobaru_jpeg_decoder_start(chroma_, &status) != 0;
    {
        const HelperThread::Lock lock = helper_.lock();
        chromaStart_ = started                ? ChromaStart::Started
                       : status.stopped != 0 ? ChromaStart::Stopped
                                             : ChromaStart::Failed;
    }
    helper_.notify();
    const bool made = started && makeChromaRows(status);
    // Its coefficients are of no more use once the last row is made.
    kobaru_jpeg_decoder_close(chroma_);
    chroma_ = nullptr;
    if (started && !made) {
        throwJpegFailure(status);
    }
}

bool PlaneDecodes::makeChromaRows(KobaruJpegStatus& status) {
    std::vector<std::uint8_t> staging(static_cast<std::size_t>(width_) * 3 * kBatch);
    std::array<unsigned char*, kBatch> rows{};
    for (int i = 0; i < kBatch; ++i) {
        rows[static_cast<std::size_t>(i)] =
            staging.data() + static_cast<std::size_t>(width_) * 3 * static_cast<std::size_t>(i);
    }
    for (int y = 0; y < height_;) {
        const int count = std::min(kBatch, height_ - y);
        {
            HelperThread::Lock lock = helper_.lock();
            if (!helper_.awaitOnHelper(lock, [&] { return y + count - consumed_ <= slots_; })) {
                return true;
            }
        }
        if (kobaru_jpeg_decoder_read(chroma_, rows.data(), count, &status) != count) {
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* ycc = rows[static_cast<std::size_t>(i)];
            std::uint8_t* chroma = slot(y + i);
            for (int x = 0; x < width_; ++x) {
                chroma[2 * x] = ycc[3 * x + 1];
                chroma[2 * x + 1] = ycc[3 * x + 2];
            }
        }
        y += count;
        {
            const HelperThread::Lock lock = helper_.lock();
            decoded_ = y;
        }
        helper_.notify();
    }
    return kobaru_jpeg_decoder_finish(chroma_, &status) != 0;
}

std::uint8_t* PlaneDecodes::slot(int y) {
    return ring_.get() + static_cast<std::size_t>(width_) * 2 * static_cast<std::size_t>(y % slots_);
}

int PlaneDecodes::readRows(std::uint8_t** rows, int count) {
    count = std::min({count, kBatch, height_ - rowsRead_});
    if (count <= 0) {
        return 0;
    }
    const std::size_t width = static_cast<std::size_t>(width_);
    std::array<unsigned char*, kBatch> luma{};
    for (int i = 0; i < count; ++i) {
        luma[static_cast<std::size_t>(i)] = lumaRows_.data() + width * static_cast<std::size_t>(i);
    }
    KobaruJpegStatus status{};
    const int read = kobaru_jpeg_decoder_read(luma_, luma.data(), count, &status);
    if (read < 0) {
        throwJpegFailure(status);
    }
    {
        HelperThread::Lock lock = helper_.lock();
        if (!helper_.awaitFromOwner(lock, [&] { return decoded_ >= rowsRead_ + read; })) {
            throw ConversionError(Failure{FailureKind::ReadFailed});  // a row past the end
        }
    }
    const PictureKernels& kernels = pictureKernels(level_);
    for (int i = 0; i < read; ++i) {
        kernels.joinPlanes(luma[static_cast<std::size_t>(i)], slot(rowsRead_ + i), rows[i], width_);
    }
    rowsRead_ += read;
    {
        const HelperThread::Lock lock = helper_.lock();
        consumed_ = rowsRead_;
    }
    helper_.notify();
    return read;
}

void PlaneDecodes::finish() {
    KobaruJpegStatus status{};
    if (kobaru_jpeg_decoder_finish(luma_, &status) == 0) {
        throwJpegFailure(status);
    }
    helper_.join();
}

}  // namespace kobaru
