// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/png_decoder.h"

#include "core/pixels/box_reduction.h"
#include "core/base/conversion_error.h"
#include "core/base/least_data.h"
#include "core/metadata/metadata_payloads.h"
#include "core/base/over_white.h"
#include "core/base/whole_frame_budget.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobaru {
namespace {

// Wider or taller than any photo; a header beyond it is refused before
// libpng allocates a row of it (a row of 16-bit RGBA takes 8 bytes a pixel,
// so at most 8 MB).
constexpr png_uint_32 kMaxSide = 1000000;
// The most one ancillary chunk (an ICC profile, EXIF, XMP text) may take
// once decompressed, and the most such chunks kept: a few kilobytes of
// compressed text can otherwise demand gigabytes.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;
constexpr png_uint_32 kMaxKeptChunks = 8;

constexpr std::string_view kXmpKeyword = "XML:com.adobe.xmp";

// What libpng reads from and reports to, through its callbacks. Only plain
// data: libpng leaves a failing call with longjmp, which must never pass
// over anything with a destructor.
struct PngSource {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
    bool outOfMemory;
    char message[256];
};

PngSource& sourceOf(png_structp png) {
    return *static_cast<PngSource*>(png_get_io_ptr(png));
}

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    PngSource& source = sourceOf(png);
    if (count > source.size - source.at) {
        png_error(png, "the file ends early");
    }
    std::memcpy(out, source.data + source.at, count);
    source.at += count;
}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    PngSource& source = *static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source.message, sizeof source.message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (a damaged ancillary chunk that libpng passes over) are not the
// user's concern: the picture still reads.
void onWarning(png_structp, png_const_charp) {}

// No allocation of libpng's is larger than a row of the widest picture read
// (8 MB) or a decompressed chunk (kMaxChunkBytes). A chunk whose damaged
// length claims gigabytes would otherwise be allocated and zeroed in full
// before libpng finds the file ends: refused here, it is passed over and
// the file fails as cut short.
constexpr png_alloc_size_t kMaxLibraryAllocation = 32u << 20;

png_voidp allocate(png_structp png, png_alloc_size_t size) {
    if (size > kMaxLibraryAllocation) {
        return nullptr;
    }
    void* memory = std::malloc(size);
    if (memory == nullptr) {
        static_cast<PngSource*>(png_get_mem_ptr(png))->outOfMemory = true;
    }
    return memory;
}

void release(png_structp, png_voidp memory) {
    std::free(memory);
}

// The calls that may fail, each in a function of its own that holds nothing
// but plain values across setjmp.

// Reads the chunks before the pixels and asks for 8- or 16-bit grey, grey
// and alpha, RGB or RGBA rows: palettes expanded, transparency made alpha.
bool readHeader(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_tRNS_to_alpha(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

// Reads the next row (of the next pass, for an interlaced file: `row` then
// holds the earlier passes' pixels, which it combines with).
bool readRow(png_structp png, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_row(png, row, nullptr);
    return true;
}

// Sample `x` of a 16-bit (big-endian) row.
unsigned sample16(const png_byte* row, std::size_t x) {
    return (unsigned{row[2 * x]} << 8) | row[2 * x + 1];
}

// One row as libpng gives it (`channels` of `depth` bits a pixel; the last
// channel alpha when there are 2 or 4) to the output's bytes: one grey value
// or R, G, B a pixel, alpha composited over white.
void toOutputRow(const png_byte* in, std::uint8_t* out, int width, int channels, int depth) {
    const bool alpha = channels == 2 || channels == 4;
    const int colours = alpha ? channels - 1 : channels;
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
        const std::size_t first = x * static_cast<std::size_t>(channels);
        for (int c = 0; c < colours; ++c) {
            const std::size_t at = first + static_cast<std::size_t>(c);
            std::uint8_t value = 0;
            if (depth == 16) {
                value = alpha ? overWhite16(sample16(in, at),
                                            sample16(in, first + static_cast<std::size_t>(colours)))
                              : sample16To8(sample16(in, at));
            } else {
                value = alpha ? overWhite8(in[at], in[first + static_cast<std::size_t>(colours)])
                              : in[at];
            }
            out[x * static_cast<std::size_t>(colours) + static_cast<std::size_t>(c)] = value;
        }
    }
}

// libpng's read and info structures, released however the decode ends.
struct PngStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;

    explicit PngStructs(PngSource* source) {
        png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, source, onError, onWarning, source,
                                       allocate, release);
        if (png != nullptr) {
            info = png_create_info_struct(png);
        }
        if (png == nullptr || info == nullptr) {
            png_destroy_read_struct(&png, &info, nullptr);
            throw ConversionError(Failure{FailureKind::OutOfMemory});
        }
    }
    ~PngStructs() { png_destroy_read_struct(&png, &info, nullptr); }
    PngStructs(const PngStructs&) = delete;
    PngStructs& operator=(const PngStructs&) = delete;
};

class PngDecoder : public PhotoDecoder {
  public:
    PngDecoder(const QByteArray& bytes, const DecodeOptions& options)
        : PhotoDecoder(options),
          source_{reinterpret_cast<const unsigned char*>(bytes.constData()),
                  static_cast<std::size_t>(bytes.size()), 0, false, {}},
          structs_(&source_),
          png_(structs_.png),
          info_(structs_.info) {
        png_set_read_fn(png_, &source_, readBytes);
        png_set_user_limits(png_, kMaxSide, kMaxSide);
        png_set_chunk_malloc_max(png_, kMaxChunkBytes);
        png_set_chunk_cache_max(png_, kMaxKeptChunks);
        passOverUnusedChunks();
        if (!readHeader(png_, info_)) {
            fail();
        }
        width_ = static_cast<int>(png_get_image_width(png_, info_));
        height_ = static_cast<int>(png_get_image_height(png_, info_));
        checkPictureSize(width_, height_);
        checkPngData(bytes);
        channels_ = png_get_channels(png_, info_);
        depth_ = png_get_bit_depth(png_, info_);
        interlaced_ = png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE;
        rowBytes_ = png_get_rowbytes(png_, info_);
        if (options_.saveMarkers) {
            readMarkers();
        }
        if (options_.colour) {
            colour_ = sourceColour(grey() ? PixelLayout::Gray : PixelLayout::Rgb, iccProfile(),
                                   *options_.colour);
        }
    }

    int width() const override { return reduced_ ? reduced_->width() : width_; }
    int height() const override { return reduced_ ? reduced_->height() : height_; }
    // Grey pictures, with or without alpha, come out as 256 grey entries.
    bool paletteOutput() const override { return grey(); }
    std::vector<Rgb> paletteEntries() const override;
    const SourceColour& colour() const override { return colour_; }
    const std::vector<JpegMarker>& markers() const override { return markers_; }
    // An interlaced file's passes each cover the whole picture: it is held
    // whole as libpng gives it until the last pass, or reduced.
    std::uint64_t decodeMemory() const override {
        if (reductionFactor_ > 1) {
            return static_cast<std::uint64_t>(reducedSide(width_, reductionFactor_)) *
                   static_cast<std::uint64_t>(reducedSide(height_, reductionFactor_)) *
                   BoxReduction::bytesPerReducedPixel(outputChannels());
        }
        return interlaced_ ? static_cast<std::uint64_t>(rowBytes_) *
                                 static_cast<std::uint64_t>(height_)
                           : 0;
    }

    void reduceToAtLeast(int leastWidth, int leastHeight) override;
    void start() override;
    int readRows(std::uint8_t** rows, int count) override;
    int rowsRead() const override { return rowsRead_; }
    void finish() override {}

  private:
    bool grey() const { return channels_ <= 2; }
    int outputChannels() const { return grey() ? 1 : 3; }
    [[noreturn]] void fail() const;
    void passOverUnusedChunks();
    void readMarkers();
    QByteArray iccProfile() const;
    void readPasses();
    void readReducedPasses();

    PngSource source_;
    PngStructs structs_;
    png_structp png_;
    png_infop info_;
    int width_ = 0;
    int height_ = 0;
    int channels_ = 0;
    int depth_ = 0;
    bool interlaced_ = false;
    std::size_t rowBytes_ = 0;
    SourceColour colour_;
    std::vector<JpegMarker> markers_;
    // One row as libpng gives it, or the whole interlaced picture.
    std::vector<png_byte> pixels_;
    // An interlaced picture beyond the whole-frame budget: reduced by this factor
    // as its passes come (1: held whole).
    int reductionFactor_ = 1;
    std::optional<BoxReduction> reduced_;
    int rowsRead_ = 0;
};

void PngDecoder::fail() const {
    if (source_.outOfMemory) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
    throw ConversionError(badPicture(QStringLiteral("PNG"), QString::fromUtf8(source_.message)));
}

// Chunks the decode has no use for are not even decompressed: plain text
// always, metadata and the profile unless asked for.
void PngDecoder::passOverUnusedChunks() {
    std::string unused("tEXt\0zTXt\0sPLT\0", 15);
    if (!options_.saveMarkers) {
        unused.append("iTXt\0eXIf\0", 10);
    }
    if (!options_.colour) {
        unused.append("iCCP\0", 5);
    }
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER,
                                reinterpret_cast<png_const_bytep>(unused.data()),
                                static_cast<int>(unused.size() / 5));
}

QByteArray PngDecoder::iccProfile() const {
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png_, info_, &name, &compression, &profile, &length) == 0) {
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(profile), static_cast<qsizetype>(length));
}

// EXIF (eXIf) and XMP (the iTXt of its keyword) as a JPEG file carries them;
// only the chunks before the pixels are read, where writers put them.
void PngDecoder::readMarkers() {
    namespace mp = metadata_payloads;
    png_bytep exif = nullptr;
    png_uint_32 exifLength = 0;
    if (png_get_eXIf_1(png_, info_, &exifLength, &exif) != 0 && exifLength > 0) {
        QByteArray payload(mp::exifId.data(), static_cast<qsizetype>(mp::exifId.size()));
        payload.append(reinterpret_cast<const char*>(exif), static_cast<qsizetype>(exifLength));
        // Too large for one marker: continued in more, as JPEG files do.
        for (qsizetype at = 0; at < payload.size(); at += mp::maxMarkerPayload) {
            markers_.push_back({mp::app1, payload.mid(at, mp::maxMarkerPayload)});
        }
    }
    png_textp texts = nullptr;
    const int count = png_get_text(png_, info_, &texts, nullptr);
    for (int i = 0; i < count; ++i) {
        const png_text& text = texts[i];
        if (text.key == nullptr || text.text == nullptr || text.key != kXmpKeyword) {
            continue;
        }
        const std::size_t length =
            text.compression >= PNG_ITXT_COMPRESSION_NONE ? text.itxt_length : text.text_length;
        if (auto marker = mp::markerOf(mp::app1, mp::xmpId,
                                       QByteArrayView(text.text, static_cast<qsizetype>(length)))) {
            markers_.push_back(std::move(*marker));
        }
        break;
    }
}

std::vector<Rgb> PngDecoder::paletteEntries() const {
    std::array<std::uint8_t, 256> greys{};
    std::array<std::uint8_t, 256 * 3> rgb{};
    for (std::size_t i = 0; i < greys.size(); ++i) {
        greys[i] = static_cast<std::uint8_t>(i);
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = greys[i];
    }
    if (colour_.toSrgb) {
        colour_.toSrgb->convert(greys.data(), rgb.data(), static_cast<int>(greys.size()));
    }
    std::vector<Rgb> entries(greys.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    }
    return entries;
}

void PngDecoder::reduceToAtLeast(int leastWidth, int leastHeight) {
    if (interlaced_ && !reduced_) {
        const HeldPixelBytes pixelBytes{
            static_cast<std::uint64_t>(rowBytes_) / static_cast<std::uint64_t>(std::max(width_, 1)),
            BoxReduction::bytesPerReducedPixel(outputChannels())};
        reductionFactor_ = wholeFrameReduction(width_, height_, leastWidth, leastHeight, pixelBytes,
                                               options_.wholeFrameBudget, BoxReduction::kMaxFactor);
    }
}

void PngDecoder::start() {
    if (reductionFactor_ > 1) {
        ensureMemoryFor(decodeMemory());
        try {
            reduced_.emplace(width_, height_, reductionFactor_, outputChannels());
            pixels_.assign(rowBytes_, 0);
        } catch (const std::bad_alloc&) {
            throw ConversionError(Failure{FailureKind::OutOfMemory});
        }
        readReducedPasses();
        return;
    }
    const std::uint64_t held =
        interlaced_ ? decodeMemory() : static_cast<std::uint64_t>(rowBytes_);
    ensureMemoryFor(held);
    try {
        pixels_.assign(static_cast<std::size_t>(held), 0);
    } catch (const std::bad_alloc&) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
    if (interlaced_) {
        readPasses();
    }
}

void PngDecoder::readPasses() {
    constexpr int kRowsBetweenStopChecks = 64;
    const int passes = PNG_INTERLACE_ADAM7_PASSES;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height_; ++y) {
            if (y % kRowsBetweenStopChecks == 0) {
                throwIfStopped(options_.stop);
            }
            if (!readRow(png_, pixels_.data() + static_cast<std::size_t>(y) * rowBytes_)) {
                fail();
            }
        }
    }
}

// Each pass's pixels of a row are taken from the row libpng combines them
// into, made output pixels and added to the reduced picture.
void PngDecoder::readReducedPasses() {
    constexpr int kRowsBetweenStopChecks = 64;
    const auto pixelBytes = rowBytes_ / static_cast<std::size_t>(width_);
    const auto channels = static_cast<std::size_t>(outputChannels());
    std::vector<png_byte> passPixels(rowBytes_);
    std::vector<std::uint8_t> output(static_cast<std::size_t>(width_) * channels);
    for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
        const int firstX = PNG_PASS_START_COL(pass);
        const int stepX = 1 << PNG_PASS_COL_SHIFT(pass);
        const int count = width_ > firstX ? (width_ - firstX + stepX - 1) / stepX : 0;
        for (int y = 0; y < height_; ++y) {
            if (y % kRowsBetweenStopChecks == 0) {
                throwIfStopped(options_.stop);
            }
            if (!readRow(png_, pixels_.data())) {
                fail();
            }
            if (count == 0 || !PNG_ROW_IN_INTERLACE_PASS(y, pass)) {
                continue;
            }
            for (int i = 0; i < count; ++i) {
                std::memcpy(passPixels.data() + static_cast<std::size_t>(i) * pixelBytes,
                            pixels_.data() + static_cast<std::size_t>(firstX + i * stepX) * pixelBytes,
                            pixelBytes);
            }
            toOutputRow(passPixels.data(), output.data(), count, channels_, depth_);
            reduced_->add(y, output.data(), firstX, stepX, count);
        }
    }
}

int PngDecoder::readRows(std::uint8_t** rows, int count) {
    throwIfStopped(options_.stop);
    if (reduced_) {
        const int read = std::min(count, reduced_->height() - rowsRead_);
        for (int i = 0; i < read; ++i) {
            reduced_->readRow(rowsRead_ + i, rows[i]);
            if (colour_.toSrgb && !grey()) {
                colour_.toSrgb->convert(rows[i], rows[i], reduced_->width());
            }
        }
        rowsRead_ += read;
        return read;
    }
    const int read = std::min(count, height_ - rowsRead_);
    for (int i = 0; i < read; ++i) {
        const png_byte* row = pixels_.data();
        if (interlaced_) {
            row += static_cast<std::size_t>(rowsRead_ + i) * rowBytes_;
        } else if (!readRow(png_, pixels_.data())) {
            fail();
        }
        toOutputRow(row, rows[i], width_, channels_, depth_);
        if (colour_.toSrgb && !grey()) {
            colour_.toSrgb->convert(rows[i], rows[i], width_);
        }
    }
    rowsRead_ += read;
    return read;
}

}  // namespace

std::unique_ptr<PhotoDecoder> openPngDecoder(const QByteArray& bytes, const DecodeOptions& options) {
    return std::make_unique<PngDecoder>(bytes, options);
}

}  // namespace kobaru
