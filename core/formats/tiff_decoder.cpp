// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/tiff_decoder.h"

#include "core/base/conversion_error.h"
#include "core/metadata/exiv2_setup.h"
#include "core/metadata/format_metadata_markers.h"
#include "core/formats/jpeg_codec.h"
#include "core/base/least_data.h"
#include "core/base/over_white.h"

#include <tiffio.h>
#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace kobaru {
namespace {

QString formatName() {
    return QStringLiteral("TIFF");
}

// ---- the file's bytes as libtiff's client I/O ----

struct MemorySource {
    // The picture's bytes are borrowed, not copied, so the caller's array must outlive the
    // decoder, which reads from it up to the last row.
    const char* data = nullptr;
    toff_t size = 0;
    // May lie past `size` after a seek; readBytes then gives nothing.
    toff_t position = 0;
};

// Copies what is left when libtiff asks for more than that: with 100 bytes and the position at 90,
// a request for 20 gives 10 and leaves the position at 100. At or past the end the answer is 0,
// which libtiff takes for a short read.
tmsize_t readBytes(thandle_t handle, void* buffer, tmsize_t size) {
    auto* source = static_cast<MemorySource*>(handle);
    if (size <= 0 || source->position >= source->size) {
        return 0;
    }
    // The check above keeps this unsigned subtraction from wrapping when the position is past the
    // end.
    const toff_t count = std::min(source->size - source->position, static_cast<toff_t>(size));
    std::memcpy(buffer, source->data + source->position, count);
    source->position += count;
    return static_cast<tmsize_t>(count);
}

// The file is opened for reading only, so libtiff has nothing to write; 0 says that no byte was
// taken.
tmsize_t writeBytes(thandle_t, void*, tmsize_t) {
    return 0;
}

// Unsigned arithmetic makes backward steps work: from position 100, an offset of -20 arrives as
// 2^64 - 20 and the sum wraps round to 80. A target past the end is accepted, as with ordinary
// files.
toff_t seekBytes(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<MemorySource*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) {
        base = source->position;
    } else if (whence == SEEK_END) {
        base = source->size;
    }
    // libtiff passes negative offsets as wrapped unsigned values.
    const toff_t position = base + offset;
    // A backward step from the position or the end must land at or below its base. A larger result
    // means that it went below zero, as -120 from 100 does; the seek then fails and the position
    // stays where it was.
    if (whence != SEEK_SET && static_cast<std::int64_t>(offset) < 0 && position > base) {
        return static_cast<toff_t>(-1);
    }
    source->position = position;
    return position;
}

// The source is a member of the decoder and its bytes are the caller's, so closing has nothing to
// release.
int closeBytes(thandle_t) {
    return 0;
}

toff_t sizeOfBytes(thandle_t handle) {
    return static_cast<MemorySource*>(handle)->size;
}

// 0 tells libtiff that the file cannot be mapped, which leaves readBytes as its only way to the
// data.
int mapNothing(thandle_t, void**, toff_t*) {
    return 0;
}

void unmapNothing(thandle_t, void*, toff_t) {}

// ---- the library's messages, kept per decode (several run at once) ----

struct LibraryMessages {
    // The first error since the string was last cleared; readBand clears it before each band, and
    // fail() turns it into the failure the caller sees.
    std::string error;
};

// Called by libtiff for each error of this handle, with the decoder's own LibraryMessages as
// context. Later errors are dropped, so the one reported is where the trouble began and not what
// followed from it. A message longer than the buffer is cut short by vsnprintf, which still ends
// it with a zero.
int keepError(TIFF*, void* context, const char* module, const char* format, va_list arguments) {
    auto* messages = static_cast<LibraryMessages*>(context);
    if (messages->error.empty()) {
        std::array<char, 512> text{};
        std::vsnprintf(text.data(), text.size(), format, arguments);
        messages->error = module != nullptr && *module != '\0'
                              ? std::string(module) + ": " + text.data()
                              : std::string(text.data());
    }
    // A value other than 0 says the message is dealt with, so libtiff does not pass it on to its
    // process-wide handler.
    return 1;
}

// Warnings (a tag of unknown meaning, a damaged field the library repairs)
// neither stop the decode nor reach the user.
int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    // As in keepError, 1 keeps the warning from reaching libtiff's process-wide handler.
    return 1;
}

// ---- EXIF: the file's own IFD0 and EXIF IFD, through exiv2 ----

// IFD0 tags that describe the TIFF file's own pixels and layout, or hold
// what goes elsewhere (XMP, ICC, IPTC, Photoshop resources): none belongs in
// a JPEG file's EXIF block.
bool describesTiffItself(std::uint16_t tag) {
    // The array's size must equal the number of tags listed: std::array fills missing entries with
    // 0, and tag 0 would then count as listed.
    static constexpr std::array<std::uint16_t, 44> kTags = {
        0x00FE, 0x00FF, 0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x0107, 0x0108, 0x0109, 0x010A,
        0x0111, 0x0115, 0x0116, 0x0117, 0x0118, 0x0119, 0x011C, 0x011D, 0x011E, 0x011F, 0x0120,
        0x0121, 0x0122, 0x0123, 0x0124, 0x0125, 0x013D, 0x0140, 0x0142, 0x0143, 0x0144, 0x0145,
        0x014A, 0x014C, 0x0152, 0x0153, 0x0154, 0x0155, 0x015B, 0x02BC, 0x83BB, 0x8649, 0x8773};
    return std::find(kTags.begin(), kTags.end(), tag) != kTags.end();
}

// Compares the start of the group name only, so numbered groups such as SubImage1 match too. The
// main picture's group, Image, is shorter than Image2 and matches none of the prefixes.
bool belongsToOtherPages(const std::string& group) {
    for (const char* prefix : {"Thumbnail", "Image2", "Image3", "SubImage", "SubThumb"}) {
        if (group.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// The file's EXIF as a little-endian TIFF block a JPEG file can carry;
// empty when there is none or exiv2 cannot read it.
QByteArray exifOfTiff(const QByteArray& bytes) {
    // EXIF is an extra: whatever exiv2 throws on damaged metadata ends in an empty result, and the
    // pixels can still be decoded.
    try {
        exiv2_setup::prepare();
        auto image =
            Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                      static_cast<long>(bytes.size()));
        if (image.get() == nullptr) {
            return {};
        }
        {
            // Reading a TIFF decodes its XML packet too.
            const auto lock = exiv2_setup::lockXmp();
            // The inner block lets go of the XMP lock as soon as the read is done, so other
            // decodes need not wait for the filtering and encoding below.
            image->readMetadata();
        }
        Exiv2::ExifData exif = image->exifData();
        for (auto it = exif.begin(); it != exif.end();) {
            // The tag list applies to the Image group alone, because the same tag number in
            // another group means something else.
            const bool drop = belongsToOtherPages(it->groupName()) ||
                              (it->groupName() == "Image" && describesTiffItself(it->tag()));
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns and steps forward itself only past an entry it keeps.
            it = drop ? exif.erase(it) : std::next(it);
        }
        if (exif.empty()) {
            return {};
        }
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
        return QByteArray(reinterpret_cast<const char*>(blob.data()),
                          static_cast<qsizetype>(blob.size()));
    } catch (const std::exception&) {
        return {};
    }
}

// ---- samples ----

// Sample `index` of a row of samples of `bits` each (1, 2, 4, 8 or 16;
// sixteen-bit ones in the machine's order, as libtiff gives them).
std::uint32_t sampleAt(const std::uint8_t* row, std::size_t index, int bits) {
    if (bits == 8) {
        return row[index];
    }
    if (bits == 16) {
        std::uint16_t value = 0;
        // Copied rather than read through a 16-bit pointer, because the row is a buffer of bytes.
        std::memcpy(&value, row + 2 * index, 2);
        return value;
    }
    // Smaller samples are packed from the high bits of each byte down. With 4 bits, sample 2
    // starts at bit 8 and is shifted by 4 (the high half of byte 1), and sample 3 starts at bit 12
    // and is shifted by 0 (its low half). Depths of 1, 2 and 4 divide 8, so no sample crosses into
    // the next byte.
    const std::size_t bit = index * static_cast<std::size_t>(bits);
    const int shift = 8 - bits - static_cast<int>(bit % 8);
    return (row[bit / 8] >> shift) & ((1u << bits) - 1u);
}

// A sample of `bits` (1 to 16) to 8 bits.
std::uint8_t to8Bits(std::uint32_t value, int bits) {
    // The second argument is the largest value the depth can hold, 15 for 4 bits and 65535 for 16,
    // so that full scale maps to full scale.
    return sampleTo8(value, (std::uint64_t{1} << bits) - 1);
}

// A sample with its alpha over white, at its own depth (8 or 16 bits). An
// associated (premultiplied) sample already holds a*c.
std::uint32_t overWhiteAt(std::uint32_t value, std::uint32_t alpha, int bits, bool associated) {
    return static_cast<std::uint32_t>(
        kobaru::overWhite(value, alpha, bits == 16 ? 65535u : 255u, associated));
}

// Chosen once by readLayout; it then decides how a band is read, how large the buffers are and
// which conversion a row takes. The first four are unpacked by this class itself, the last is left
// to libtiff at the cost of 4 bytes a pixel.
enum class Pixels {
    Grey,     // one sample, maybe with alpha: palette output
    Rgb,      // three samples, maybe with alpha
    Palette,  // indices into the colour map
    Cmyk,     // four inks
    Rgba,     // anything else, through libtiff's RGBA interface (8 bits)
};

// Decodes one TIFF picture from memory, top to bottom. The constructor opens it and settles its
// layout, colour and markers; start() must come next, since it allocates the buffers that rows are
// read into. readRows() then converts rows out of the current band (a row, a strip, or a row of
// tiles) and calls readBand() for the next one when that band is used up. Failures leave as
// ConversionError.
class TiffDecoder final : public PhotoDecoder {
  public:
    TiffDecoder(const QByteArray& bytes, const DecodeOptions& options);
    ~TiffDecoder() override;
    TiffDecoder(const TiffDecoder&) = delete;
    TiffDecoder& operator=(const TiffDecoder&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    // Grey rows come out as one byte a pixel, an index into paletteEntries(), and the other kinds
    // as three bytes of RGB.
    bool paletteOutput() const override { return pixels_ == Pixels::Grey; }
    std::vector<Rgb> paletteEntries() const override;
    const SourceColour& colour() const override { return colour_; }
    const std::vector<JpegMarker>& markers() const override { return markers_; }
    int orientation() const override { return orientation_; }
    std::uint64_t decodeMemory() const override;

    void start() override;
    int readRows(std::uint8_t** rows, int count) override;
    int rowsRead() const override { return rowsRead_; }
    // Closing the file is the destructor's work, so there is nothing to do after the last row.
    void finish() override {}

  private:
    [[noreturn]] void fail(const char* otherwise) const;
    void readLayout();
    void checkTilesFit(std::uint32_t tileWidth, std::uint32_t tileHeight) const;
    void checkDataPresent(int compression) const;
    void readMetadata(const QByteArray& bytes);
    void startRgbaImage();
    // The bytes of `pixels` samples of one plane (every sample for
    // contiguous ones), packed as the file has them.
    std::uint64_t planeBytes(std::uint64_t pixels) const;
    std::uint64_t bandBytes() const;
    void readBand();
    void readScanline();
    void readStrips();
    void readTiles();
    void readRgbaBand();
    std::uint32_t sample(int row, int x, int channel) const;
    void convertRow(int row, std::uint8_t* out);
    void convertRgbaRow(int row, std::uint8_t* out) const;

    // libtiff holds the addresses of this member and of messages_ for as long as the file is open.
    // That is why the decoder cannot be copied, and why both are declared before the handle:
    // members go in reverse order, so the file is closed while they still exist.
    MemorySource source_;
    LibraryMessages messages_;
    struct CloseTiff {
        void operator()(TIFF* tiff) const { TIFFClose(tiff); }
    };
    std::unique_ptr<TIFF, CloseTiff> tiffHandle_;
    // The same handle as tiffHandle_, which owns it; this one only saves a get() at each call.
    TIFF* tiff_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    Pixels pixels_ = Pixels::Rgb;
    int bits_ = 8;
    // All samples of a pixel, the extra ones (alpha or unknown) included.
    int samples_ = 1;
    bool separatePlanes_ = false;
    bool whiteIsZero_ = false;
    int alphaSample_ = -1;  // the channel of the alpha sample, -1 for none
    bool associatedAlpha_ = false;
    bool tiled_ = false;
    std::uint32_t bandHeight_ = 1;  // rows per strip or tile (1: read a row at a time)
    // Rows of samples that libtiff's RGBA interface converts pixel by pixel
    // (CIELAB): read a row at a time and converted by the interface's own
    // routine, so that a picture of one strip is not held whole.
    bool rgbaByRows_ = false;
    std::uint32_t tileWidth_ = 0;
    std::array<std::vector<std::uint16_t>, 3> colourMap_;
    int orientation_ = 1;
    std::vector<JpegMarker> markers_;
    SourceColour colour_;

    // The rows decoded last: one buffer per plane (one for contiguous
    // samples), `bandRows_` rows of `planeRowBytes_` each.
    std::vector<std::vector<std::uint8_t>> band_;
    // One whole tile as libtiff decodes it, before readTiles copies the part inside the picture
    // into the band.
    std::vector<std::uint8_t> tile_;
    // The band as libtiff's packed RGBA pixels, `width_` to a row without padding; used only for
    // Pixels::Rgba.
    std::vector<std::uint32_t> rgba_;
    // One row of inks brought to 8 bits, four to a pixel; used only for Pixels::Cmyk.
    std::vector<std::uint8_t> inks_;
    std::size_t planeRowBytes_ = 0;
    // The band covers the rows from bandFirst_ up to, but not including, bandFirst_ + bandRows_.
    // Both start at 0, an empty band, so the first readRows() call reads one.
    int bandFirst_ = 0;
    int bandRows_ = 0;
    TIFFRGBAImage rgbaImage_{};
    std::vector<std::uint8_t> rgbaSamples_;  // the row read, with rgbaByRows_
    bool rgbaStarted_ = false;
    int rowsRead_ = 0;
};

TiffDecoder::TiffDecoder(const QByteArray& bytes, const DecodeOptions& options)
    : PhotoDecoder(options) {
    // The source must be filled before the open call below, which already reads the header through
    // it.
    source_.data = bytes.constData();
    source_.size = static_cast<toff_t>(bytes.size());
    TIFFOpenOptions* openOptions = TIFFOpenOptionsAlloc();
    if (openOptions == nullptr) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
    TIFFOpenOptionsSetErrorHandlerExtR(openOptions, keepError, &messages_);
    TIFFOpenOptionsSetWarningHandlerExtR(openOptions, ignoreWarning, &messages_);
    // A damaged header can ask for any amount: no single allocation beyond
    // what the decode may take.
    TIFFOpenOptionsSetMaxSingleMemAlloc(openOptions, static_cast<tmsize_t>(std::min<std::uint64_t>(
                                                         budget(), std::uint64_t{1} << 62)));
    // "m": read through the I/O functions, never into mapped memory.
    tiffHandle_.reset(TIFFClientOpenExt("memory", "rm", &source_, readBytes, writeBytes, seekBytes,
                                        closeBytes, sizeOfBytes, mapNothing, unmapNothing,
                                        openOptions));
    // libtiff takes what it needs from the options while opening, so they can go now; freeing them
    // before the null check keeps them from leaking when fail() throws.
    TIFFOpenOptionsFree(openOptions);
    tiff_ = tiffHandle_.get();
    if (tiff_ == nullptr) {
        fail("not a TIFF file");
    }
    // The layout comes first: readMetadata needs pixels_ to know which kind of samples the colour
    // profile applies to.
    readLayout();
    readMetadata(bytes);
}

// This body runs before the members are destroyed, so the RGBA interface is ended while the TIFF
// it belongs to is still open.
TiffDecoder::~TiffDecoder() {
    if (rgbaStarted_) {
        TIFFRGBAImageEnd(&rgbaImage_);
    }
}

// Turns a failed libtiff call into an exception. libtiff's own message wins; `otherwise` is used
// only when it left none.
void TiffDecoder::fail(const char* otherwise) const {
    // libtiff's words when an allocation would pass the open options' limit
    // (the decode's memory budget).
    if (messages_.error.find("byte limit defined in open options") != std::string::npos) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
    const std::string& words = messages_.error.empty() ? std::string(otherwise) : messages_.error;
    throw ConversionError(badPicture(formatName(), QString::fromUtf8(words)));
}

void TiffDecoder::readLayout() {
    // A missing tag leaves its variable untouched, so a file without a width or height is refused
    // below like one that says 0.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(tiff_, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff_, TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0) {
        fail("the picture has no pixels");
    }
    // The size is checked while still unsigned, before the casts to int on the next lines.
    checkPictureSize(width, height);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);

    std::uint16_t bits = 1;
    std::uint16_t samples = 1;
    std::uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t inkSet = INKSET_CMYK;
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // Asked for without a library default: a file without this tag keeps the MINISWHITE set above.
    TIFFGetField(tiff_, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_INKSET, &inkSet);
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_ORIENTATION, &orientation);
    // Values outside 1 to 8 have no meaning in TIFF and count as 1, rows as stored.
    orientation_ = orientation >= 1 && orientation <= 8 ? orientation : 1;

    std::uint16_t extraCount = 0;
    std::uint16_t* extraKinds = nullptr;
    TIFFGetField(tiff_, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds);
    // Extra samples come after the colour ones: four samples with one extra are three colours and,
    // perhaps, an alpha.
    const int colourSamples = samples - extraCount;

    if (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG) {
        // The JPEG codec turns its own YCbCr into RGB, subsampling included.
        TIFFSetField(tiff_, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        // From here on such a picture counts as RGB and can take the Rgb branch below. The colour
        // mode has to be set this early because the row and tile sizes libtiff reports later
        // depend on it.
        photometric = PHOTOMETRIC_RGB;
    }

    bits_ = bits;
    samples_ = samples;
    // With a single sample the two arrangements are the same, so the simpler contiguous path
    // serves both.
    separatePlanes_ = planar == PLANARCONFIG_SEPARATE && samples > 1;
    whiteIsZero_ = photometric == PHOTOMETRIC_MINISWHITE;
    const bool wholeSamples = bits == 8 || bits == 16;
    // These are the depths sampleAt can unpack. Grey takes all five, a palette those up to 8 bits,
    // RGB and CMYK only 8 and 16.
    const bool smallSamples = bits == 1 || bits == 2 || bits == 4 || wholeSamples;
    // Signed and floating-point samples cannot be scaled as plain unsigned numbers, so they stay
    // with libtiff's interface.
    const bool plainNumbers =
        sampleFormat == SAMPLEFORMAT_UINT || sampleFormat == SAMPLEFORMAT_VOID;

    // The fallback is set first; a branch below replaces it only when every one of its conditions
    // holds.
    pixels_ = Pixels::Rgba;
    if (plainNumbers && !separatePlanes_ && smallSamples && colourSamples == 1 &&
        (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE)) {
        pixels_ = Pixels::Grey;
    } else if (plainNumbers && smallSamples && bits <= 8 && samples == 1 &&
               photometric == PHOTOMETRIC_PALETTE) {
        std::uint16_t* maps[3] = {};
        if (TIFFGetField(tiff_, TIFFTAG_COLORMAP, &maps[0], &maps[1], &maps[2]) == 0) {
            fail("a palette picture without its colour map");
        }
        for (int c = 0; c < 3; ++c) {
            // The maps belong to libtiff, so they are copied. Each has 2^bits entries (16 for
            // 4-bit indices), and an index of that many bits cannot exceed the last one, which is
            // why convertRow looks colours up without a range check.
            colourMap_[static_cast<std::size_t>(c)].assign(maps[c], maps[c] + (1u << bits));
        }
        pixels_ = Pixels::Palette;
    } else if (plainNumbers && wholeSamples && colourSamples == 3 &&
               photometric == PHOTOMETRIC_RGB) {
        pixels_ = Pixels::Rgb;
    } else if (plainNumbers && wholeSamples && colourSamples == 4 &&
               photometric == PHOTOMETRIC_SEPARATED && inkSet == INKSET_CMYK) {
        pixels_ = Pixels::Cmyk;
    }
    if ((pixels_ == Pixels::Grey || pixels_ == Pixels::Rgb) && extraCount > 0 &&
        (extraKinds[0] == EXTRASAMPLE_ASSOCALPHA || extraKinds[0] == EXTRASAMPLE_UNASSALPHA)) {
        // Channels count from 0, so the first extra sample is channel 1 of a grey picture and
        // channel 3 of an RGB one. Only that first extra is looked at; one of another kind is
        // skipped when the row is converted.
        alphaSample_ = colourSamples;
        associatedAlpha_ = extraKinds[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    if (pixels_ == Pixels::Grey && separatePlanes_) {
        pixels_ = Pixels::Rgba;
    }

    tiled_ = TIFFIsTiled(tiff_) != 0;
    if (tiled_) {
        std::uint32_t tileHeight = 0;
        TIFFGetField(tiff_, TIFFTAG_TILEWIDTH, &tileWidth_);
        TIFFGetField(tiff_, TIFFTAG_TILELENGTH, &tileHeight);
        if (tileWidth_ == 0 || tileHeight == 0) {
            fail("tiles of no size");
        }
        checkTilesFit(tileWidth_, tileHeight);
        bandHeight_ = tileHeight;
    } else {
        std::uint32_t rowsPerStrip = height;
        TIFFGetFieldDefaulted(tiff_, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        // A strip may claim more rows than the picture has, which is common when one strip holds
        // it all; it is cut to the height, so that the band buffers are not sized by the claim. A
        // claim of 0 becomes 1, because a band without rows would never advance the decode.
        bandHeight_ = std::clamp<std::uint32_t>(rowsPerStrip, 1, height);
    }
    // Done while opening, before start() allocates anything for the size the header claims.
    checkDataPresent(compression);
    rgbaByRows_ = pixels_ == Pixels::Rgba && photometric == PHOTOMETRIC_CIELAB && bits_ == 8 &&
                  samples_ == 3 && !tiled_ && !separatePlanes_;
    if (rgbaByRows_) {
        // A band of one row makes bandBytes() and readRgbaBand() work on single rows whatever the
        // strip's height.
        bandHeight_ = 1;
    }
    if (pixels_ == Pixels::Rgba) {
        char reason[1024] = {};
        // Asked at opening, so that a layout libtiff cannot convert is refused with its reason
        // before any memory is set aside. The buffer has the 1024 bytes that libtiff's interface
        // requires.
        if (TIFFRGBAImageOK(tiff_, reason) == 0) {
            throw ConversionError(badPicture(formatName(), QString::fromUtf8(reason)));
        }
    }
}

// A tile is a multiple of 16 pixels and may reach past the picture's edge,
// but not by more than small pictures' tiles do (libvips writes 256 x 256
// tiles for a picture of a few pixels): a tile far larger than its picture
// would be allocated whole to give a few of its pixels.
void TiffDecoder::checkTilesFit(std::uint32_t tileWidth, std::uint32_t tileHeight) const {
    static constexpr std::uint64_t kMostTileSide = 1024;
    // The limit is the side rounded up to a multiple of 16, but at least 1024. A picture 5000
    // pixels wide allows tiles up to 5008, and one 10 pixels wide allows up to 1024.
    const auto fits = [](std::uint64_t tile, int side) {
        return tile <= std::max<std::uint64_t>((static_cast<std::uint64_t>(side) + 15) / 16 * 16,
                                               kMostTileSide);
    };
    if (!fits(tileWidth, width_) || !fits(tileHeight, height_)) {
        throw ConversionError(
            badPicture(formatName(), QStringLiteral("tiles of %1 × %2 over a picture of %3 × %4")
                                         .arg(tileWidth)
                                         .arg(tileHeight)
                                         .arg(width_)
                                         .arg(height_)));
    }
}

// The strips' or tiles' bytes that lie in the file must hold the picture
// at the most its compression expands data (tiffMostExpansion).
void TiffDecoder::checkDataPresent(int compression) const {
    const std::uint64_t samples = static_cast<std::uint64_t>(width_) *
                                  static_cast<std::uint64_t>(height_) *
                                  static_cast<std::uint64_t>(samples_);
    // The picture's bytes, rounded up, over the greatest expansion: 1000 × 1000 pixels of three
    // 8-bit samples are 3,000,000 bytes, so a compression that expands at most 100 times would
    // need 30,000 in the file. The products are taken in 64 bits, since they can pass 32.
    const std::uint64_t least =
        (samples * static_cast<std::uint64_t>(bits_) + 7u) / 8u / tiffMostExpansion(compression);
    const std::uint64_t size = source_.size;
    const std::uint32_t striles = tiled_ ? TIFFNumberOfTiles(tiff_) : TIFFNumberOfStrips(tiff_);
    std::uint64_t present = 0;
    // Adding stops once enough is found, so a sound file with very many strips is not walked to
    // its end.
    for (std::uint32_t i = 0; i < striles && present < least; ++i) {
        const std::uint64_t offset = TIFFGetStrileOffset(tiff_, i);
        // Offsets and counts come from the file and may point outside it. In a file of 1000 bytes,
        // a strip at 900 that claims 500 counts for 100, and one that starts at 1000 or later
        // counts for nothing.
        if (offset < size) {
            present += std::min<std::uint64_t>(TIFFGetStrileByteCount(tiff_, i), size - offset);
        }
    }
    requireLeastData(formatName(), present, least, width_, height_);
}

void TiffDecoder::readMetadata(const QByteArray& bytes) {
    if (options_.colour) {
        std::uint32_t length = 0;
        void* profile = nullptr;
        QByteArray icc;
        if (TIFFGetField(tiff_, TIFFTAG_ICCPROFILE, &length, &profile) != 0 && profile != nullptr) {
            // The profile's memory is libtiff's, so it is copied into an array of its own.
            icc = QByteArray(static_cast<const char*>(profile), static_cast<qsizetype>(length));
        }
        // The layout is that of the samples handed to the colour conversion, not of those in the
        // file: palette pictures and those from the RGBA interface are already RGB by then.
        const PixelLayout layout = pixels_ == Pixels::Grey   ? PixelLayout::Gray
                                   : pixels_ == Pixels::Cmyk ? PixelLayout::Cmyk
                                                             : PixelLayout::Rgb;
        colour_ = sourceColour(layout, icc, *options_.colour);
    }
    if (options_.saveMarkers) {
        appendExifMarkers(markers_, exifOfTiff(bytes));
        std::uint32_t length = 0;
        void* packet = nullptr;
        // XMP is taken from its own tag, because exifOfTiff leaves it out of the EXIF block.
        if (TIFFGetField(tiff_, TIFFTAG_XMLPACKET, &length, &packet) != 0 && packet != nullptr) {
            appendXmpMarker(markers_, QByteArrayView(static_cast<const char*>(packet),
                                                     static_cast<qsizetype>(length)));
        }
    }
}

std::vector<Rgb> TiffDecoder::paletteEntries() const {
    if (pixels_ != Pixels::Grey) {
        return {};
    }
    // A ramp in which level i is the grey (i, i, i). With a colour conversion all 256 levels go
    // through it at once here, which is why convertRow applies none to grey rows; without one the
    // ramp itself is the palette.
    std::array<std::uint8_t, 256> greys{};
    std::array<std::uint8_t, 256 * 3> rgb{};
    for (int i = 0; i < 256; ++i) {
        const auto grey = static_cast<std::uint8_t>(i);
        greys[static_cast<std::size_t>(i)] = grey;
        rgb[static_cast<std::size_t>(3 * i)] = rgb[static_cast<std::size_t>(3 * i + 1)] =
            rgb[static_cast<std::size_t>(3 * i + 2)] = grey;
    }
    if (colour_.toSrgb) {
        colour_.toSrgb->convert(greys.data(), rgb.data(), 256);
    }
    std::vector<Rgb> entries(256);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    }
    return entries;
}

std::uint64_t TiffDecoder::planeBytes(std::uint64_t pixels) const {
    // The sum is rounded up to whole bytes, as TIFF pads each row: 10 pixels of one 1-bit sample
    // take 2 bytes, and 10 pixels of three contiguous 16-bit samples take 60.
    const std::uint64_t planeSamples = separatePlanes_ ? 1u : static_cast<std::uint64_t>(samples_);
    return (pixels * planeSamples * static_cast<std::uint64_t>(bits_) + 7u) / 8u;
}

std::uint64_t TiffDecoder::bandBytes() const {
    // Contiguous strips are read by the row, so their band is one row however tall the strip is.
    // The other ways need the whole strip or row of tiles, but never more rows than the picture
    // has, since a tile may be taller than it.
    const std::uint64_t rows =
        tiled_ || separatePlanes_ || pixels_ == Pixels::Rgba
            ? std::min<std::uint64_t>(bandHeight_, static_cast<std::uint64_t>(height_))
            : 1u;
    if (pixels_ == Pixels::Rgba) {
        return rows * static_cast<std::uint64_t>(width_) * 4u;
    }
    const std::uint64_t planes = separatePlanes_ ? static_cast<std::uint64_t>(samples_) : 1u;
    // The row is rounded to bytes before it is multiplied, because each row starts on a byte of
    // its own.
    return rows * planeBytes(static_cast<std::uint64_t>(width_)) * planes;
}

std::uint64_t TiffDecoder::decodeMemory() const {
    // One band of rows (a strip or a row of tiles), and one tile besides.
    std::uint64_t bytes = bandBytes();
    if (tiled_) {
        bytes += static_cast<std::uint64_t>(std::max<tmsize_t>(TIFFTileSize64(tiff_), 0));
    }
    return bytes;
}

void TiffDecoder::start() {
    // The memory is asked for before the first allocation, so a picture over the budget is refused
    // without taking any.
    ensureMemoryFor(decodeMemory());
    try {
        if (pixels_ == Pixels::Rgba) {
            startRgbaImage();
            // bandBytes() counts 4 bytes to a pixel here, while the vector holds one 32-bit value
            // for each.
            rgba_.resize(static_cast<std::size_t>(bandBytes() / 4u));
            if (rgbaByRows_) {
                rgbaSamples_.resize(
                    static_cast<std::size_t>(std::max<tmsize_t>(TIFFScanlineSize64(tiff_), 0)));
            }
            return;
        }
        const std::size_t planes = separatePlanes_ ? static_cast<std::size_t>(samples_) : 1u;
        planeRowBytes_ = static_cast<std::size_t>(planeBytes(static_cast<std::uint64_t>(width_)));
        // bandBytes() includes every plane, so dividing by their number gives exactly one plane's
        // share.
        band_.assign(planes,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(bandBytes()) / planes));
        if (!tiled_ && !separatePlanes_) {
            // TIFFReadScanline writes the library's idea of a row.
            band_[0].resize(std::max<std::size_t>(
                planeRowBytes_, static_cast<std::size_t>(TIFFScanlineSize64(tiff_))));
        }
        if (tiled_) {
            const std::uint64_t tileBytes = TIFFTileSize64(tiff_);
            // readTiles copies bandHeight_ rows of this length out of tile_; a smaller tile would
            // have it read past the buffer's end.
            if (tileBytes < planeBytes(tileWidth_) * bandHeight_) {
                fail("tiles smaller than their size says");
            }
            tile_.resize(static_cast<std::size_t>(tileBytes));
        }
        if (pixels_ == Pixels::Cmyk) {
            inks_.resize(static_cast<std::size_t>(width_) * 4u);
        }
    } catch (const std::bad_alloc&) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
}

void TiffDecoder::startRgbaImage() {
    char reason[1024] = {};
    // The 0 asks the interface not to stop at the first piece of data it cannot read.
    if (TIFFRGBAImageBegin(&rgbaImage_, tiff_, 0, reason) == 0) {
        throw ConversionError(badPicture(formatName(), QString::fromUtf8(reason)));
    }
    // Set only after the begin call succeeds, so that the destructor ends nothing that was not
    // begun.
    rgbaStarted_ = true;
    // Rows as stored: the turn is orientation()'s to make.
    rgbaImage_.req_orientation = rgbaImage_.orientation;
}

// Gives fewer rows than asked at the end of the picture, and 0 once all are read. A request to
// stop is looked at once a call, not for each row.
int TiffDecoder::readRows(std::uint8_t** rows, int count) {
    throwIfStopped(options_.stop);
    int read = 0;
    while (read < count && rowsRead_ < height_) {
        // True when the current band is used up: with bandFirst_ 30 and bandRows_ 30, rows 30 to
        // 59 come from the buffer and row 60 brings in the next band.
        if (rowsRead_ >= bandFirst_ + bandRows_) {
            readBand();
        }
        const int row = rowsRead_ - bandFirst_;
        if (pixels_ == Pixels::Rgba) {
            convertRgbaRow(row, rows[read]);
        } else {
            convertRow(row, rows[read]);
        }
        ++read;
        ++rowsRead_;
    }
    return read;
}

void TiffDecoder::readBand() {
    // An earlier error that did not stop the decode must not be reported as the cause of a failure
    // in this band.
    messages_.error.clear();
    // Bands are used up in full before the next is read, so this row is always the first of a
    // strip or row of tiles; the readers below rely on it.
    bandFirst_ = rowsRead_;
    if (pixels_ == Pixels::Rgba) {
        readRgbaBand();
    } else if (tiled_) {
        readTiles();
    } else if (separatePlanes_) {
        readStrips();
    } else {
        readScanline();
    }
}

void TiffDecoder::readScanline() {
    bandRows_ = 1;
    // Rows are asked for strictly in order, as compressed strips need: libtiff decodes them
    // forward and would have to start the strip again to go back.
    if (TIFFReadScanline(tiff_, band_[0].data(), static_cast<std::uint32_t>(rowsRead_), 0) < 0) {
        fail("a row cannot be read");
    }
}

void TiffDecoder::readStrips() {
    // The last strip may be short: 100 rows in strips of 30 give bands of 30, 30, 30 and 10.
    bandRows_ = static_cast<int>(
        std::min<std::uint32_t>(bandHeight_, static_cast<std::uint32_t>(height_ - rowsRead_)));
    // The size limits what libtiff writes to the rows wanted, so a last strip that holds more
    // cannot overrun the plane's buffer.
    const auto size = static_cast<tmsize_t>(static_cast<std::size_t>(bandRows_) * planeRowBytes_);
    for (std::size_t plane = 0; plane < band_.size(); ++plane) {
        // Each plane has strips of its own, so the same row is in a different strip for each.
        const std::uint32_t strip = TIFFComputeStrip(tiff_, static_cast<std::uint32_t>(rowsRead_),
                                                     static_cast<std::uint16_t>(plane));
        if (TIFFReadEncodedStrip(tiff_, strip, band_[plane].data(), size) < 0) {
            fail("a strip cannot be read");
        }
    }
}

void TiffDecoder::readTiles() {
    bandRows_ = static_cast<int>(
        std::min<std::uint32_t>(bandHeight_, static_cast<std::uint32_t>(height_ - rowsRead_)));
    const auto tileRowBytes = static_cast<std::size_t>(planeBytes(tileWidth_));
    for (std::size_t plane = 0; plane < band_.size(); ++plane) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(width_); x += tileWidth_) {
            const std::uint32_t tile =
                TIFFComputeTile(tiff_, x, static_cast<std::uint32_t>(rowsRead_), 0,
                                static_cast<std::uint16_t>(plane));
            // The whole tile is decoded even at the right and bottom edges; what lies outside the
            // picture stays in tile_ and is not copied.
            if (TIFFReadEncodedTile(tiff_, tile, tile_.data(),
                                    static_cast<tmsize_t>(tile_.size())) < 0) {
                fail("a tile cannot be read");
            }
            // Tiles are as wide as a multiple of 16 pixels: every tile
            // starts on a whole byte of the row.
            const auto offset = static_cast<std::size_t>(planeBytes(x));
            // The last tile of a row is cut at the picture's edge: for 8-bit grey 100 pixels wide
            // in tiles of 64, the second tile starts at byte 64 and gives 36 bytes. Without the
            // limit its padding would run into the next row.
            const std::size_t length = std::min(tileRowBytes, planeRowBytes_ - offset);
            for (int row = 0; row < bandRows_; ++row) {
                std::memcpy(
                    band_[plane].data() + static_cast<std::size_t>(row) * planeRowBytes_ + offset,
                    tile_.data() + static_cast<std::size_t>(row) * tileRowBytes, length);
            }
        }
    }
}

void TiffDecoder::readRgbaBand() {
    bandRows_ = static_cast<int>(
        std::min<std::uint32_t>(bandHeight_, static_cast<std::uint32_t>(height_ - rowsRead_)));
    if (rgbaByRows_) {
        if (TIFFReadScanline(tiff_, rgbaSamples_.data(), static_cast<std::uint32_t>(rowsRead_),
                             0) < 0) {
            fail("a row cannot be read");
        }
        // The routine TIFFRGBAImageGet would call on the whole strip.
        rgbaImage_.put.contig(&rgbaImage_, rgba_.data(), 0, 0,
                              static_cast<std::uint32_t>(width_), 1, 0, 0,
                              rgbaSamples_.data());
        return;
    }
    // The interface converts from this row on. Since the band begins where a strip or row of tiles
    // does, each of them is decoded for one band only.
    rgbaImage_.row_offset = rowsRead_;
    rgbaImage_.col_offset = 0;
    if (TIFFRGBAImageGet(&rgbaImage_, rgba_.data(), static_cast<std::uint32_t>(width_),
                         static_cast<std::uint32_t>(bandRows_)) == 0) {
        fail("the pixels cannot be read");
    }
}

// `row` counts from the start of the band, not of the picture. In contiguous data the channels of
// a pixel lie side by side: channel 3 of pixel 5, with four samples a pixel, is sample 23 of the
// row. In separate planes the channel picks the buffer and the pixel is the index.
std::uint32_t TiffDecoder::sample(int row, int x, int channel) const {
    const std::size_t rowStart = static_cast<std::size_t>(row) * planeRowBytes_;
    if (separatePlanes_) {
        return sampleAt(band_[static_cast<std::size_t>(channel)].data() + rowStart,
                        static_cast<std::size_t>(x), bits_);
    }
    return sampleAt(band_[0].data() + rowStart,
                    static_cast<std::size_t>(x) * static_cast<std::size_t>(samples_) +
                        static_cast<std::size_t>(channel),
                    bits_);
}

void TiffDecoder::convertRow(int row, std::uint8_t* out) {
    const std::uint32_t full = (1u << bits_) - 1u;
    switch (pixels_) {
        case Pixels::Grey:
            for (int x = 0; x < width_; ++x) {
                std::uint32_t grey = sample(row, x, 0);
                if (whiteIsZero_) {
                    // Turns the scale round so that 0 is black for the steps that follow: a 4-bit
                    // 3 becomes 12.
                    grey = full - grey;
                }
                if (alphaSample_ >= 0) {
                    grey = overWhiteAt(grey, sample(row, x, alphaSample_), bits_, associatedAlpha_);
                }
                out[x] = to8Bits(grey, bits_);
            }
            return;
        case Pixels::Rgb:
            for (int x = 0; x < width_; ++x) {
                const std::uint32_t alpha = alphaSample_ >= 0 ? sample(row, x, alphaSample_) : full;
                for (int c = 0; c < 3; ++c) {
                    std::uint32_t value = sample(row, x, c);
                    if (alphaSample_ >= 0) {
                        value = overWhiteAt(value, alpha, bits_, associatedAlpha_);
                    }
                    out[3 * x + c] = to8Bits(value, bits_);
                }
            }
            // The conversion runs in place, and after the alpha is resolved, so it sees only
            // opaque colours.
            if (colour_.toSrgb) {
                colour_.toSrgb->convert(out, out, width_);
            }
            return;
        case Pixels::Palette:
            for (int x = 0; x < width_; ++x) {
                const std::uint32_t index = sample(row, x, 0);
                for (std::size_t c = 0; c < 3; ++c) {
                    // Colour map entries have 16 bits whatever the depth of the indices, so the
                    // scaling uses 16 and not bits_.
                    out[3 * x + static_cast<int>(c)] = to8Bits(colourMap_[c][index], 16);
                }
            }
            if (colour_.toSrgb) {
                colour_.toSrgb->convert(out, out, width_);
            }
            return;
        case Pixels::Cmyk:
            for (int x = 0; x < width_; ++x) {
                for (int c = 0; c < 4; ++c) {
                    inks_[static_cast<std::size_t>(4 * x + c)] = to8Bits(sample(row, x, c), bits_);
                }
            }
            // The profile's conversion takes the four inks straight to RGB; without one, the plain
            // conversion shared with the JPEG code does it.
            if (colour_.toSrgb) {
                colour_.toSrgb->convert(inks_.data(), out, width_);
            } else {
                kobaru_cmyk_row_to_rgb(inks_.data(), out, static_cast<unsigned int>(width_), 0);
            }
            return;
        // These rows go through convertRgbaRow, which readRows calls instead, so nothing is
        // written here.
        case Pixels::Rgba:
            break;
    }
}

void TiffDecoder::convertRgbaRow(int row, std::uint8_t* out) const {
    // libtiff gives colours premultiplied by their alpha (it multiplies
    // unassociated alpha in itself): over white that is c + (255 - a).
    const std::uint32_t* pixel =
        rgba_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
    for (int x = 0; x < width_; ++x, ++pixel) {
        const std::uint32_t alpha = TIFFGetA(*pixel);
        // For a half-transparent pure red, stored as red 128 with alpha 128, red becomes 128 + 127
        // = 255, and green and blue become 0 + 127 = 127.
        out[3 * x] = static_cast<std::uint8_t>(overWhiteAt(TIFFGetR(*pixel), alpha, 8, true));
        out[3 * x + 1] = static_cast<std::uint8_t>(overWhiteAt(TIFFGetG(*pixel), alpha, 8, true));
        out[3 * x + 2] = static_cast<std::uint8_t>(overWhiteAt(TIFFGetB(*pixel), alpha, 8, true));
    }
    if (colour_.toSrgb) {
        colour_.toSrgb->convert(out, out, width_);
    }
}

}  // namespace

// The result is opened but not started, and never null: a file that cannot be read throws
// ConversionError from the constructor. The decoder keeps pointing into `bytes`, which must stay
// alive and unchanged until it is gone.
std::unique_ptr<PhotoDecoder> openTiffDecoder(const QByteArray& bytes,
                                              const DecodeOptions& options) {
    return std::make_unique<TiffDecoder>(bytes, options);
}

}  // namespace kobaru
