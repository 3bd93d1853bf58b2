// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/webp_decoder.h"

#include "core/base/conversion_error.h"
#include "core/base/over_white.h"
#include "core/metadata/format_metadata_markers.h"
#include "core/base/whole_frame_budget.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>

namespace kobaru {
namespace {

// Turns the first frame of a WebP file into RGB rows, read from the top down. The constructor
// walks the container with the demuxer, noting canvas, frame position, colour profile and markers,
// without decoding pixels. reduceToAtLeast() may then shrink canvas and frame together, and
// start() must follow it, since it checks size and memory and decodes the whole frame into
// config_.output. After that readRows() builds canvas rows from that buffer, with rowsRead_ as the
// position.
QString formatName() {
    return QStringLiteral("WebP");
}

// Throws, so callers need no return after it; whatever the destructor will not release must be
// released before the call.
[[noreturn]] void refuse(const QString& reason) {
    throw ConversionError(badPicture(formatName(), reason));
}

QString statusText(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OUT_OF_MEMORY:
            return QStringLiteral("out of memory");
        case VP8_STATUS_INVALID_PARAM:
            return QStringLiteral("invalid parameter");
        case VP8_STATUS_BITSTREAM_ERROR:
            return QStringLiteral("bitstream error");
        case VP8_STATUS_UNSUPPORTED_FEATURE:
            return QStringLiteral("unsupported feature");
        // A decode still suspended when its input runs out ends up here, so a cut-off frame is
        // reported as missing data.
        case VP8_STATUS_SUSPENDED:
        case VP8_STATUS_NOT_ENOUGH_DATA:
            return QStringLiteral("not enough data");
        case VP8_STATUS_USER_ABORT:
            return QStringLiteral("user abort");
        case VP8_STATUS_OK:
            break;
    }
    return QStringLiteral("unknown error");
}

// The bytes the incremental decoder is given at a time: between two of them
// a stop request is seen.
constexpr std::size_t kDecodeStep = 64 * 1024;

// WebP decodes a frame whole (into one buffer), so the decoder holds the
// first frame's pixels; the rows of the canvas are made from them, the parts
// outside the frame white. A frame beyond the whole-frame budget is decoded by
// libwebp's own scaling, canvas and frame reduced by one whole factor.
class WebpDecoder final : public PhotoDecoder {
  public:
    WebpDecoder(const QByteArray& bytes, const DecodeOptions& options);
    ~WebpDecoder() override;
    // A copy would own the same demuxer and pixel buffer, and the destructor would release both
    // twice.
    WebpDecoder(const WebpDecoder&) = delete;
    WebpDecoder& operator=(const WebpDecoder&) = delete;

    int width() const override { return canvasWidth_; }
    int height() const override { return canvasHeight_; }
    const SourceColour& colour() const override { return colour_; }
    const std::vector<JpegMarker>& markers() const override { return markers_; }
    std::uint64_t decodeMemory() const override;

    void reduceToAtLeast(int leastWidth, int leastHeight) override;
    void start() override;
    int readRows(std::uint8_t** rows, int count) override;
    int rowsRead() const override { return rowsRead_; }
    void finish() override {}

  private:
    QByteArray chunk(const char* fourcc) const;
    void readBitstreamFeatures();
    void decodeFrame();
    void composeRow(int y, std::uint8_t* out) const;

    WebPDemuxer* demux_ = nullptr;
    // Points into the bytes given to the constructor and holds no copy, so the caller must keep
    // those bytes alive and unchanged until start() has returned.
    WebPData frameData_{};
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    int frameX_ = 0;
    int frameY_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    // The frame's size before any reduction, as the container gives it; decodeFrame() compares it
    // with the bitstream's own size when scaling.
    int nativeFrameWidth_ = 0;
    int nativeFrameHeight_ = 0;
    bool alpha_ = false;
    // The frame's own size, as its bitstream says, and what libwebp holds
    // of it whatever the output's size: a lossless frame's pixels (4 bytes
    // each, fewer for a few colours), a lossy one's alpha plane.
    int bitstreamWidth_ = 0;
    int bitstreamHeight_ = 0;
    std::uint64_t libraryHeld_ = 0;
    SourceColour colour_;
    std::vector<JpegMarker> markers_;
    WebPDecoderConfig config_{};
    // The whole factor the canvas and the frame are reduced by (1: none).
    int reduction_ = 1;
    int rowsRead_ = 0;
};

WebpDecoder::WebpDecoder(const QByteArray& bytes, const DecodeOptions& options)
    : PhotoDecoder(options) {
    const WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size())};
    demux_ = WebPDemux(&data);
    if (demux_ == nullptr) {
        refuse(QStringLiteral("not a complete WebP file"));
    }
    canvasWidth_ = static_cast<int>(WebPDemuxGetI(demux_, WEBP_FF_CANVAS_WIDTH));
    canvasHeight_ = static_cast<int>(WebPDemuxGetI(demux_, WEBP_FF_CANVAS_HEIGHT));
    WebPIterator frame{};
    // Frames are numbered from 1, so an animation gives its first frame only.
    if (WebPDemuxGetFrame(demux_, 1, &frame) == 0) {
        // The destructor does not run when a constructor throws, so the demuxer is deleted by hand
        // here.
        WebPDemuxDelete(demux_);
        refuse(QStringLiteral("no frame"));
    }
    frameData_ = frame.fragment;
    frameX_ = frame.x_offset;
    frameY_ = frame.y_offset;
    frameWidth_ = frame.width;
    frameHeight_ = frame.height;
    nativeFrameWidth_ = frame.width;
    nativeFrameHeight_ = frame.height;
    alpha_ = frame.has_alpha != 0;
    WebPDemuxReleaseIterator(&frame);
    readBitstreamFeatures();
    if (options_.colour) {
        colour_ = sourceColour(PixelLayout::Rgb, chunk("ICCP"), *options_.colour);
    }
    if (options_.saveMarkers) {
        appendExifMarkers(markers_, chunk("EXIF"));
        appendXmpMarker(markers_, chunk("XMP "));
    }
    WebPInitDecoderConfig(&config_);
}

WebpDecoder::~WebpDecoder() {
    WebPFreeDecBuffer(&config_.output);
    WebPDemuxDelete(demux_);
}

// Returns the first chunk of that name, or an empty array when there is none. The name must have
// four characters, hence the space in "XMP ". The bytes are copied, so they outlive the iterator.
QByteArray WebpDecoder::chunk(const char* fourcc) const {
    WebPChunkIterator iterator{};
    QByteArray bytes;
    if (WebPDemuxGetChunk(demux_, fourcc, 1, &iterator) != 0) {
        bytes = QByteArray(reinterpret_cast<const char*>(iterator.chunk.bytes),
                           static_cast<qsizetype>(iterator.chunk.size));
    }
    WebPDemuxReleaseChunkIterator(&iterator);
    return bytes;
}

// The most a side may be divided by: a reduction is a decode for a much
// smaller conversion, not a thumbnail.
constexpr int kMaxReduction = 64;

// Must come before start(), as the sizes set here drive the scaling. Once a reduction has been
// applied, further calls do nothing, so sizes are never divided twice.
void WebpDecoder::reduceToAtLeast(int leastWidth, int leastHeight) {
    if (reduction_ != 1 || canvasWidth_ <= 0 || canvasHeight_ <= 0) {
        return;
    }
    const std::uint64_t pixelBytes = alpha_ ? 4u : 3u;
    reduction_ = wholeFrameReduction(frameWidth_, frameHeight_, leastWidth, leastHeight,
                                     {pixelBytes, pixelBytes},
                                     options_.wholeFrameBudget, kMaxReduction);
    // The canvas too must keep the least size, the frame being part of it.
    while (reduction_ > 1 && (reducedSide(canvasWidth_, reduction_) < leastWidth ||
                              reducedSide(canvasHeight_, reduction_) < leastHeight)) {
        // With a canvas 1200 wide and a least width of 400, a factor of 4 would leave 300, so it
        // drops to 3, which leaves 400. It stops at 1 at the latest.
        --reduction_;
    }
    if (reduction_ == 1) {
        return;
    }
    // The full canvas is checked before its size is overwritten, because start() sees only the
    // reduced one.
    checkPictureSize(canvasWidth_, canvasHeight_);
    canvasWidth_ = reducedSide(canvasWidth_, reduction_);
    canvasHeight_ = reducedSide(canvasHeight_, reduction_);
    // Offsets round down: 10 reduced by 4 becomes 2.
    frameX_ /= reduction_;
    frameY_ /= reduction_;
    frameWidth_ = reducedSide(frameWidth_, reduction_);
    frameHeight_ = reducedSide(frameHeight_, reduction_);
}

void WebpDecoder::readBitstreamFeatures() {
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(frameData_.bytes, frameData_.size, &features) != VP8_STATUS_OK) {
        return;  // the decode says what is wrong
    }
    bitstreamWidth_ = features.width;
    bitstreamHeight_ = features.height;
    const auto pixels =
        static_cast<std::uint64_t>(features.width) * static_cast<std::uint64_t>(features.height);
    constexpr int kLossless = 2;
    // For 100 by 50 pixels this is 20000 bytes when lossless, 5000 when lossy with alpha and 0
    // when lossy without it.
    libraryHeld_ = features.format == kLossless ? 4 * pixels : features.has_alpha ? pixels : 0;
}

// Only the output part shrinks with a reduction. A lossless 4000 by 3000 frame without alpha
// counts 36000000 + 48000000 bytes; reduced by 2 it counts 9000000 + 48000000.
std::uint64_t WebpDecoder::decodeMemory() const {
    return static_cast<std::uint64_t>(frameWidth_) * static_cast<std::uint64_t>(frameHeight_) *
               (alpha_ ? 4u : 3u) +
           libraryHeld_;
}

void WebpDecoder::start() {
    checkPictureSize(canvasWidth_, canvasHeight_);
    // Memory is checked before libwebp allocates anything for the pixels.
    ensureMemoryFor(decodeMemory());
    decodeFrame();
}

void WebpDecoder::decodeFrame() {
    // MODE_RGBA leaves the colours not multiplied by alpha, so composeRow() does the blending over
    // white.
    config_.output.colorspace = alpha_ ? MODE_RGBA : MODE_RGB;
    if (reduction_ > 1) {
        // Scaled, the output's size no longer shows a frame that is not the
        // size its header says.
        if (bitstreamWidth_ != nativeFrameWidth_ || bitstreamHeight_ != nativeFrameHeight_) {
            refuse(QStringLiteral("the frame's size differs from its header's"));
        }
        config_.options.use_scaling = 1;
        config_.options.scaled_width = frameWidth_;
        config_.options.scaled_height = frameHeight_;
    }
    WebPIDecoder* decoder = WebPIDecode(nullptr, 0, &config_);
    if (decoder == nullptr) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
    // This value stands if the frame has no bytes and the loop never runs, so an empty frame is
    // refused.
    VP8StatusCode status = VP8_STATUS_NOT_ENOUGH_DATA;
    for (std::size_t at = 0; at < frameData_.size; at += kDecodeStep) {
        if (options_.stop != nullptr && options_.stop->requested()) {
            WebPIDelete(decoder);
            throw ConversionStopped{};
        }
        // The last step takes what is left: 150000 bytes go in as 65536, 65536 and 18928.
        const std::size_t step = std::min(kDecodeStep, frameData_.size - at);
        status = WebPIAppend(decoder, frameData_.bytes + at, step);
        // Suspended means more input is wanted; success and errors both end the loop.
        if (status != VP8_STATUS_SUSPENDED) {
            break;
        }
    }
    // Frees the incremental decoder only; the pixels stay in config_.output until the destructor
    // frees them.
    WebPIDelete(decoder);
    if (status == VP8_STATUS_OUT_OF_MEMORY) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
    if (status != VP8_STATUS_OK) {
        refuse(statusText(status));
    }
    // composeRow() indexes the buffer by the frame's size, so a smaller output would be read past
    // its end.
    if (config_.output.width != frameWidth_ || config_.output.height != frameHeight_) {
        refuse(QStringLiteral("the frame's size differs from its header's"));
    }
}

// Each row needs room for canvasWidth_ * 3 bytes. Returns fewer than count at the bottom, and 0
// once all rows are read: with 8 of 10 rows done, asking for 4 gives 2.
int WebpDecoder::readRows(std::uint8_t** rows, int count) {
    throwIfStopped(options_.stop);
    int read = 0;
    while (read < count && rowsRead_ < canvasHeight_) {
        composeRow(rowsRead_, rows[read]);
        ++read;
        ++rowsRead_;
    }
    return read;
}

void WebpDecoder::composeRow(int y, std::uint8_t* out) const {
    const auto rowBytes = static_cast<std::size_t>(canvasWidth_) * 3u;
    if (y < frameY_ || y >= frameY_ + frameHeight_) {
        std::memset(out, 255, rowBytes);
        return;
    }
    // Both edges are clamped to the canvas so that nothing is written past the row. For a canvas
    // 100 wide and a frame 50 wide at 20, left is 20 and right 70: 60 white bytes, 150 of picture,
    // 90 white.
    const int left = std::min(frameX_, canvasWidth_);
    const int right = std::min(frameX_ + frameWidth_, canvasWidth_);
    std::memset(out, 255, static_cast<std::size_t>(left) * 3u);
    std::memset(out + 3 * right, 255, static_cast<std::size_t>(canvasWidth_ - right) * 3u);
    const WebPRGBABuffer& buffer = config_.output.u.RGBA;
    // The canvas row is shifted to a frame row, and stride is used because buffer rows may be
    // longer than their pixels.
    const std::uint8_t* in = buffer.rgba + static_cast<std::size_t>(y - frameY_) *
                                               static_cast<std::size_t>(buffer.stride);
    std::uint8_t* pixel = out + 3 * left;
    if (!alpha_) {
        std::memcpy(pixel, in, static_cast<std::size_t>(right - left) * 3u);
    } else {
        for (int x = left; x < right; ++x, in += 4, pixel += 3) {
            const unsigned alpha = in[3];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = overWhite8(in[c], alpha);
            }
        }
    }
    // Converts in place and over the full row, after blending, when the pixels are already three
    // bytes each.
    if (colour_.toSrgb) {
        colour_.toSrgb->convert(out, out, canvasWidth_);
    }
}

}  // namespace

// Throws ConversionError if the container cannot be read or has no frame; damage within the
// frame's pixels shows only in start().
std::unique_ptr<PhotoDecoder> openWebpDecoder(const QByteArray& bytes,
                                              const DecodeOptions& options) {
    return std::make_unique<WebpDecoder>(bytes, options);
}

}  // namespace kobaru
