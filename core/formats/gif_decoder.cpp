// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/gif_decoder.h"

#include "core/base/conversion_error.h"
#include "core/base/least_data.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace kobaru {
namespace {

constexpr Rgb kWhite{255, 255, 255};

struct GifSource {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

int readBytes(GifFileType* gif, GifByteType* out, int count) {
    auto& source = *static_cast<GifSource*>(gif->UserData);
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)),
                                   source.size - source.at);
    std::memcpy(out, source.data + source.at, n);
    source.at += n;
    return static_cast<int>(n);
}

[[noreturn]] void failWith(int error) {
    if (error == D_GIF_ERR_NOT_ENOUGH_MEM) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
    const char* words = GifErrorString(error);
    throw ConversionError(badPicture(QStringLiteral("GIF"),
                                     QString::fromUtf8(words != nullptr ? words : "unknown error")));
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// The rows of an interlaced frame come in four passes: every eighth row from
// 0, every eighth from 4, every fourth from 2, every second from 1. The
// picture row of the `n`th row read.
int interlacedRow(int n, int height) {
    constexpr int kStarts[] = {0, 4, 2, 1};
    constexpr int kSteps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const int rows = height > kStarts[pass]
                             ? (height - kStarts[pass] + kSteps[pass] - 1) / kSteps[pass]
                             : 0;
        if (n < rows) {
            return kStarts[pass] + n * kSteps[pass];
        }
        n -= rows;
    }
    return height - 1;  // not reached: there are `height` rows in all
}

// The first frame of a GIF file on its logical screen: what the screen shows
// before any animation, white where the frame leaves it empty or transparent.
// GIF's LZW data can only be read in order and an interlaced frame's rows
// come out of order, so the frame is decoded whole; its indices stay until
// the rows are made.
class GifDecoder : public PhotoDecoder {
  public:
    GifDecoder(const QByteArray& bytes, const DecodeOptions& options)
        : PhotoDecoder(options),
          source_{reinterpret_cast<const unsigned char*>(bytes.constData()),
                  static_cast<std::size_t>(bytes.size()), 0} {
        int error = 0;
        gif_.reset(DGifOpen(&source_, readBytes, &error));
        if (!gif_) {
            failWith(error);
        }
        findFirstFrame();
        const GifImageDesc& frame = gif_->Image;
        // A frame reaching past the screen widens it, as viewers show it.
        width_ = std::max(gif_->SWidth, frame.Left + frame.Width);
        height_ = std::max(gif_->SHeight, frame.Top + frame.Height);
        if (width_ == 0 || height_ == 0) {
            throw ConversionError(badPicture(QStringLiteral("GIF"), QStringLiteral("no pixels")));
        }
        checkPictureSize(width_, height_);
        checkGifFrameData(source_.size - source_.at, frame.Width, frame.Height);
        const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif_->SColorMap;
        if (map == nullptr) {
            failWith(D_GIF_ERR_NO_COLOR_MAP);
        }
        colours_.assign(256, Rgb{});
        for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
            const GifColorType& c = map->Colors[i];
            colours_[static_cast<std::size_t>(i)] = {c.Red, c.Green, c.Blue};
        }
        if (transparent_ >= 0 && transparent_ < 256) {
            colours_[static_cast<std::size_t>(transparent_)] = kWhite;
        }
    }

    int width() const override { return width_; }
    int height() const override { return height_; }
    const SourceColour& colour() const override { return colour_; }
    const std::vector<JpegMarker>& markers() const override {
        static const std::vector<JpegMarker> none;
        return none;
    }
    std::uint64_t decodeMemory() const override {
        return static_cast<std::uint64_t>(gif_->Image.Width) *
               static_cast<std::uint64_t>(gif_->Image.Height);
    }

    void start() override;
    int readRows(std::uint8_t** rows, int count) override;
    int rowsRead() const override { return rowsRead_; }
    // The frames after the first are never read.
    void finish() override {}

  private:
    void findFirstFrame();

    GifSource source_;
    std::unique_ptr<GifFileType, GifCloser> gif_;
    int width_ = 0;
    int height_ = 0;
    // The transparent index of the first frame's graphic control, if any.
    int transparent_ = NO_TRANSPARENT_COLOR;
    // The frame's colour map, 256 entries, the transparent one white.
    std::vector<Rgb> colours_;
    std::vector<GifPixelType> indices_;
    SourceColour colour_;
    int rowsRead_ = 0;
};

// Reads the records up to the first frame's descriptor, keeping the graphic
// control that comes before it.
void GifDecoder::findFirstFrame() {
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif_.get(), &record) == GIF_ERROR) {
            failWith(gif_->Error);
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif_.get()) == GIF_ERROR) {
                failWith(gif_->Error);
            }
            return;
        }
        if (record == TERMINATE_RECORD_TYPE) {
            throw ConversionError(badPicture(QStringLiteral("GIF"), QStringLiteral("no image")));
        }
        if (record != EXTENSION_RECORD_TYPE) {
            failWith(D_GIF_ERR_WRONG_RECORD);
        }
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif_.get(), &code, &block) == GIF_ERROR) {
            failWith(gif_->Error);
        }
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
            GraphicsControlBlock control{};
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
                transparent_ = control.TransparentColor;
            }
        }
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif_.get(), &block) == GIF_ERROR) {
                failWith(gif_->Error);
            }
        }
    }
}

void GifDecoder::start() {
    constexpr int kRowsBetweenStopChecks = 64;
    ensureMemoryFor(decodeMemory());
    const GifImageDesc& frame = gif_->Image;
    try {
        indices_.assign(static_cast<std::size_t>(decodeMemory()), 0);
    } catch (const std::bad_alloc&) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
    for (int n = 0; n < frame.Height; ++n) {
        if (n % kRowsBetweenStopChecks == 0) {
            throwIfStopped(options_.stop);
        }
        const int y = frame.Interlace ? interlacedRow(n, frame.Height) : n;
        if (DGifGetLine(gif_.get(),
                        indices_.data() + static_cast<std::size_t>(y) *
                                              static_cast<std::size_t>(frame.Width),
                        frame.Width) == GIF_ERROR) {
            failWith(gif_->Error);
        }
    }
}

int GifDecoder::readRows(std::uint8_t** rows, int count) {
    throwIfStopped(options_.stop);
    const GifImageDesc& frame = gif_->Image;
    const int read = std::min(count, height_ - rowsRead_);
    for (int i = 0; i < read; ++i) {
        const int y = rowsRead_ + i;
        std::uint8_t* out = rows[i];
        std::memset(out, 255, static_cast<std::size_t>(width_) * 3);
        if (y < frame.Top || y >= frame.Top + frame.Height) {
            continue;
        }
        const GifPixelType* in =
            indices_.data() +
            static_cast<std::size_t>(y - frame.Top) * static_cast<std::size_t>(frame.Width);
        for (int x = 0; x < frame.Width; ++x) {
            const Rgb& c = colours_[in[x]];
            std::uint8_t* pixel = out + 3 * static_cast<std::size_t>(frame.Left + x);
            pixel[0] = c.r;
            pixel[1] = c.g;
            pixel[2] = c.b;
        }
    }
    rowsRead_ += read;
    return read;
}

}  // namespace

std::unique_ptr<PhotoDecoder> openGifDecoder(const QByteArray& bytes, const DecodeOptions& options) {
    return std::make_unique<GifDecoder>(bytes, options);
}

}  // namespace kobaru
