// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/heif_decoder.h"

#include "core/base/conversion_error.h"
#include "core/metadata/format_metadata_markers.h"
#include "core/formats/heif_grid_check.h"
#include "core/formats/heif_library.h"
#include "core/base/over_white.h"


#include <QString>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kobaru {
namespace {

// Longer sides than a JPEG file can have are never asked of libheif; the
// number of pixels is bounded by checkPictureSize before decoding.
constexpr int kMaxSide = 65535;
// The longest side libheif reads by itself.
constexpr std::uint64_t kLibheifSide = 32768;
// What an image's side may pass the picture's by: a codec's picture padded
// to its coding blocks, a grid's last tiles reaching past the picture's edge.
constexpr int kMargin = 1024;

const HeifLibrary& heif() {
    return heifLibrary();
}

struct ContextFree {
    void operator()(heif_context* context) const { heif().context_free(context); }
};
struct HandleRelease {
    void operator()(const heif_image_handle* handle) const { heif().image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(const heif_image* image) const { heif().image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif().decoding_options_free(options); }
};

// libheif's strings, none where it gives a null pointer.
std::string_view textOf(const char* text) {
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// AV1 pictures are AVIF files to their users; the rest is HEIF (mostly HEIC).
QString formatNameOf(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const int length = static_cast<int>(std::min<qsizetype>(bytes.size(), 1 << 20));
    if (length >= 12) {
        const heif_brand2 brand = heif().read_main_brand(data, length);
        // A generic main brand (mif1) with AV1 among the compatible ones,
        // and no HEVC, is AVIF too.
        if (brand == heif().fourcc_to_brand("avif") || brand == heif().fourcc_to_brand("avis") ||
            (heif().has_compatible_brand(data, length, "avif") == 1 &&
             heif().has_compatible_brand(data, length, "heic") != 1)) {
            return QStringLiteral("AVIF");
        }
    }
    return QStringLiteral("HEIF");
}

void convert8BitRow(const std::uint8_t* in, std::uint8_t* out, int width, bool alpha,
                    bool premultiplied) {
    if (!alpha) {
        std::memcpy(out, in, static_cast<std::size_t>(width) * 3u);
        return;
    }
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        for (int c = 0; c < 3; ++c) {
            out[c] = static_cast<std::uint8_t>(overWhite(in[c], in[3], 255u, premultiplied));
        }
    }
}

// Little-endian samples of 9 to 16 significant bits (`max` = 2^bits - 1).
void convertWideRow(const std::uint8_t* in, std::uint8_t* out, int width, bool alpha,
                    bool premultiplied, unsigned max) {
    const int channels = alpha ? 4 : 3;
    const auto sample = [in](int index) {
        return std::min<unsigned>(
            static_cast<unsigned>(in[2 * index]) | (static_cast<unsigned>(in[2 * index + 1]) << 8),
            0xFFFFu);
    };
    for (int x = 0; x < width; ++x, out += 3) {
        const int first = x * channels;
        const unsigned a = alpha ? std::min(sample(first + 3), max) : max;
        for (int c = 0; c < 3; ++c) {
            const unsigned value = std::min(sample(first + c), max);
            out[c] = sampleTo8(alpha ? overWhite(value, a, max, premultiplied) : value, max);
        }
    }
}

// libheif keeps EXIF as a 4-byte big-endian offset to the TIFF header, then
// the bytes (the offset skips an "Exif\0\0" some writers put first): the
// TIFF structure, or nothing when the offset leads past the block.
QByteArrayView tiffOfExifBlock(const QByteArray& block) {
    if (block.size() < 4) {
        return {};
    }
    const auto* b = reinterpret_cast<const std::uint8_t*>(block.constData());
    const std::uint64_t offset = (std::uint64_t{b[0]} << 24) | (std::uint64_t{b[1]} << 16) |
                                 (std::uint64_t{b[2]} << 8) | std::uint64_t{b[3]};
    if (offset >= static_cast<std::uint64_t>(block.size()) - 4u) {
        return {};
    }
    return QByteArrayView(block).sliced(4 + static_cast<qsizetype>(offset));
}

class HeifDecoder : public PhotoDecoder {
  public:
    HeifDecoder(const QByteArray& bytes, const DecodeOptions& options);

    int width() const override { return width_; }
    int height() const override { return height_; }
    const SourceColour& colour() const override { return colour_; }
    const std::vector<JpegMarker>& markers() const override { return markers_; }
    // Always 1. The turns of a HEIF file are its irot and imir, applied (or
    // not, by applyOwnTurns) in the decode itself. Phones write an EXIF
    // Orientation too, which describes the same turn: applied on top of irot
    // it would turn the picture twice.
    int orientation() const override { return 1; }
    std::uint64_t decodeMemory() const override;

    void start() override;
    int readRows(std::uint8_t** rows, int count) override;
    int rowsRead() const override { return rowsRead_; }
    void finish() override { image_.reset(); }

  private:
    void check(const heif_error& error) const;
    void readColourProfile();
    void readMetadata();
    QByteArray metadataBlock(heif_item_id id) const;
    int bytesPerSample() const { return bits_ > 8 ? 2 : 1; }

    QString format_;
    std::unique_ptr<heif_context, ContextFree> context_;
    std::unique_ptr<const heif_image_handle, HandleRelease> handle_;
    std::unique_ptr<const heif_image, ImageRelease> image_;
    int width_ = 0;
    int height_ = 0;
    int bits_ = 8;
    bool alpha_ = false;
    bool premultiplied_ = false;
    SourceColour colour_;
    std::vector<JpegMarker> markers_;
    const std::uint8_t* plane_ = nullptr;
    int stride_ = 0;
    unsigned max_ = 255;
    int rowsRead_ = 0;
};

HeifDecoder::HeifDecoder(const QByteArray& bytes, const DecodeOptions& options)
    : PhotoDecoder(options), format_(formatNameOf(bytes)), context_(heif().context_alloc()) {
    if (!context_) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
    checkHeifGridTiles(bytes, format_);
    // The boxes are read within libheif's own limits, raised only for a
    // picture that needs it: one whose own ispe is longer than they allow yet
    // within the pixels read at all. An image of the file beyond them (a
    // tile whose ispe claims 65535 x 65535) is refused as such.
    if (const std::optional<HeifImageSize> claimed = heifPrimaryImageSize(bytes)) {
        const std::uint64_t side = std::max(claimed->width, claimed->height);
        if (side > kLibheifSide && side <= static_cast<std::uint64_t>(kMaxSide) &&
            claimed->width * claimed->height <= kMaxPicturePixels) {
            heif().context_set_maximum_image_size_limit(
                context_.get(), std::min(static_cast<int>(side) + kMargin, kMaxSide));
        }
    }
    check(heif().context_read_from_memory_without_copy(
        context_.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()), nullptr));
    heif_image_handle* handle = nullptr;
    check(heif().context_get_primary_image_handle(context_.get(), &handle));
    handle_.reset(handle);

    // The handle's size is the picture's with its crop and turns applied;
    // without them the picture is the coded one (ispe).
    width_ = heif().image_handle_get_width(handle);
    height_ = heif().image_handle_get_height(handle);
    if (!options_.applyOwnTurns && heif().image_handle_get_ispe_width(handle) > 0 &&
        heif().image_handle_get_ispe_height(handle) > 0) {
        width_ = heif().image_handle_get_ispe_width(handle);
        height_ = heif().image_handle_get_ispe_height(handle);
    }
    if (width_ <= 0 || height_ <= 0) {
        throw ConversionError(badPicture(format_, QStringLiteral("the picture has no size")));
    }
    // The decode is counted by the picture's size, but libheif allocates by
    // the sizes of the images it is made of (a grid's tiles, an overlay's
    // canvas), which a damaged file can make far larger: none may have a
    // side much longer than the picture's own longest (kMargin).
    const int longestSide =
        std::max({width_, height_, heif().image_handle_get_ispe_width(handle),
                  heif().image_handle_get_ispe_height(handle)});
    heif().context_set_maximum_image_size_limit(context_.get(),
                                              std::min(longestSide + kMargin, kMaxSide));
    bits_ = std::clamp(heif().image_handle_get_luma_bits_per_pixel(handle), 8, 16);
    alpha_ = heif().image_handle_has_alpha_channel(handle) != 0;
    premultiplied_ = alpha_ && heif().image_handle_is_premultiplied_alpha(handle) != 0;
    if (options_.colour) {
        readColourProfile();
    }
    if (options_.saveMarkers) {
        readMetadata();
    }
}

void HeifDecoder::check(const heif_error& error) const {
    if (error.code == heif_error_Ok) {
        return;
    }
    const QString message = QString::fromUtf8(textOf(error.message));
    // A size beyond libheif's limits is the file's claim, not a lack of
    // memory; and the memory the decode takes was checked before it, so
    // libheif's other allocation failures (a codec refusing a layered AV1
    // picture among them) are said in its own words.
    if (error.subcode == heif_suberror_Security_limit_exceeded) {
        // libheif files these under its allocation errors and says so first.
        QString limit = message;
        const QString filedUnder = QStringLiteral("Memory allocation error: ");
        if (limit.startsWith(filedUnder)) {
            limit.remove(0, filedUnder.size());
        }
        throw ConversionError(pictureFailure(FailureKind::BeyondLimits, format_, limit));
    }
    // A codec left out of this build (HEVC without libde265, AV1 without
    // dav1d or aom), or one libheif has no decoder for at all (VVC in 1.15).
    if (error.subcode == heif_suberror_Unsupported_codec ||
        error.subcode == heif_suberror_Unsupported_image_type) {
        throw ConversionError(badPicture(
            format_, QStringLiteral("its compression is not one this build of libheif decodes (%1)")
                         .arg(message)));
    }
    throw ConversionError(badPicture(format_, message));
}

void HeifDecoder::readColourProfile() {
    // Only an ICC profile describes the colours for us. An nclx box alone
    // (primaries and transfer as code points) is taken as no profile: most
    // such files say sRGB/BT.709 anyway.
    const heif_color_profile_type type = heif().image_handle_get_color_profile_type(handle_.get());
    QByteArray profile;
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        const std::size_t size = heif().image_handle_get_raw_color_profile_size(handle_.get());
        if (size > 0 && size < (std::size_t{64} << 20)) {
            profile.resize(static_cast<qsizetype>(size));
            if (heif().image_handle_get_raw_color_profile(handle_.get(), profile.data()).code !=
                heif_error_Ok) {
                profile.clear();
            }
        }
    }
    colour_ = sourceColour(PixelLayout::Rgb, profile, *options_.colour);
}

QByteArray HeifDecoder::metadataBlock(heif_item_id id) const {
    const std::size_t size = heif().image_handle_get_metadata_size(handle_.get(), id);
    if (size == 0 || size > (std::size_t{64} << 20)) {
        return {};
    }
    QByteArray block(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (heif().image_handle_get_metadata(handle_.get(), id, block.data()).code != heif_error_Ok) {
        return {};
    }
    return block;
}

void HeifDecoder::readMetadata() {
    const int count = heif().image_handle_get_number_of_metadata_blocks(handle_.get(), nullptr);
    if (count <= 0) {
        return;
    }
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    const int listed =
        heif().image_handle_get_list_of_metadata_block_IDs(handle_.get(), nullptr, ids.data(), count);
    ids.resize(static_cast<std::size_t>(std::clamp(listed, 0, count)));
    // The first EXIF block, then the first XMP packet, as in a JPEG file.
    std::vector<JpegMarker> exif;
    std::vector<JpegMarker> xmp;
    for (const heif_item_id id : ids) {
        const std::string_view type =
            textOf(heif().image_handle_get_metadata_type(handle_.get(), id));
        if (type == "Exif" && exif.empty()) {
            const QByteArray block = metadataBlock(id);
            appendExifMarkers(exif, tiffOfExifBlock(block));
        } else if (type == "mime" && xmp.empty() &&
                   textOf(heif().image_handle_get_metadata_content_type(handle_.get(), id)) ==
                       "application/rdf+xml") {
            appendXmpMarker(xmp, metadataBlock(id));
        }
    }
    markers_ = std::move(exif);
    markers_.insert(markers_.end(), xmp.begin(), xmp.end());
}

std::uint64_t HeifDecoder::decodeMemory() const {
    // The decoded interleaved picture, and the codec's planes (luma and two
    // subsampled chroma planes) beside it while libheif converts them.
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_);
    const std::uint64_t sample = static_cast<std::uint64_t>(bytesPerSample());
    return pixels * (alpha_ ? 4u : 3u) * sample + pixels * 3u / 2u * sample;
}

void HeifDecoder::start() {
    checkPictureSize(width_, height_);
    ensureMemoryFor(decodeMemory());
    throwIfStopped(options_.stop);

    const std::unique_ptr<heif_decoding_options, OptionsFree> decoding(
        heif().decoding_options_alloc());
    if (!decoding) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
    decoding->ignore_transformations = options_.applyOwnTurns ? 0 : 1;
    const heif_chroma chroma =
        bits_ > 8
            ? (alpha_ ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
            : (alpha_ ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    heif_image* image = nullptr;
    // libheif 1.15 cannot be interrupted in a decode: a stop is seen before
    // and after it.
    const heif_error error =
        heif().decode_image(handle_.get(), &image, heif_colorspace_RGB, chroma, decoding.get());
    image_.reset(image);
    check(error);
    throwIfStopped(options_.stop);

    const int decodedWidth = heif().image_get_width(image, heif_channel_interleaved);
    const int decodedHeight = heif().image_get_height(image, heif_channel_interleaved);
    plane_ = heif().image_get_plane_readonly(image, heif_channel_interleaved, &stride_);
    const int channels = alpha_ ? 4 : 3;
    if (plane_ == nullptr || decodedWidth != width_ || decodedHeight != height_ ||
        stride_ < width_ * channels * bytesPerSample()) {
        throw ConversionError(badPicture(
            format_,
            QStringLiteral("the decoded picture is %1 × %2, not the %3 × %4 the file gives")
                .arg(decodedWidth)
                .arg(decodedHeight)
                .arg(width_)
                .arg(height_)));
    }
    if (bits_ > 8) {
        const int range = heif().image_get_bits_per_pixel_range(image, heif_channel_interleaved);
        max_ = (1u << static_cast<unsigned>(std::clamp(range > 0 ? range : bits_, 9, 16))) - 1u;
    }
}

int HeifDecoder::readRows(std::uint8_t** rows, int count) {
    if (plane_ == nullptr) {
        return 0;
    }
    const int read = std::clamp(count, 0, height_ - rowsRead_);
    for (int i = 0; i < read; ++i) {
        const std::uint8_t* in = plane_ + static_cast<std::ptrdiff_t>(rowsRead_ + i) * stride_;
        if (bits_ > 8) {
            convertWideRow(in, rows[i], width_, alpha_, premultiplied_, max_);
        } else {
            convert8BitRow(in, rows[i], width_, alpha_, premultiplied_);
        }
        if (colour_.toSrgb) {
            colour_.toSrgb->convert(rows[i], rows[i], width_);
        }
    }
    rowsRead_ += read;
    return read;
}

}  // namespace

std::unique_ptr<PhotoDecoder> openHeifDecoder(const QByteArray& bytes,
                                              const DecodeOptions& options) {
    return std::make_unique<HeifDecoder>(bytes, options);
}

}  // namespace kobaru
