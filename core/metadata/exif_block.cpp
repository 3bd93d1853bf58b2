// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/metadata/exif_block.h"

#include "core/metadata/metadata_payloads.h"

#include <cstdint>

namespace kobaru {
namespace {

using namespace metadata_payloads;

// TIFF field types. The integer ones are those setNumber may overwrite; kTypeIfd has no size in
// integerSize and serves only as a pointer type in subIfd.
constexpr std::uint16_t kTypeByte = 1;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;
constexpr std::uint16_t kTypeSignedByte = 6;
constexpr std::uint16_t kTypeSignedShort = 8;
constexpr std::uint16_t kTypeSignedLong = 9;
constexpr std::uint16_t kTypeIfd = 13;
// Tag (2 bytes), type (2), count (4), then the value or its offset (4); hence the positions at, at
// + 2, at + 4 and at + 8 below.
constexpr std::uint16_t kEntrySize = 12;

constexpr std::uint16_t kImageWidth = 0x0100;
constexpr std::uint16_t kImageLength = 0x0101;
constexpr std::uint16_t kOrientation = 0x0112;
constexpr std::uint16_t kThumbnailOffset = 0x0201;
constexpr std::uint16_t kThumbnailLength = 0x0202;
constexpr std::uint16_t kExifIfd = 0x8769;
constexpr std::uint16_t kInteropIfd = 0xA005;
constexpr std::uint16_t kPixelXDimension = 0xA002;
constexpr std::uint16_t kPixelYDimension = 0xA003;
constexpr std::uint16_t kRelatedImageWidth = 0x1001;
constexpr std::uint16_t kRelatedImageLength = 0x1002;

// Reads and writes the block's integers in its byte order, never outside it.
class Tiff {
  public:
    // The caller's array is held by reference, so every edit lands in it directly. Any start other
    // than MM is read as little-endian, and hasHeader() then turns away what is not II.
    explicit Tiff(QByteArray& bytes) : bytes_(bytes) {
        bigEndian_ = bytes.startsWith("MM");
    }

    bool hasHeader() const {
        // The size is tested first because read() has no bounds check of its own. Eight bytes also
        // cover the offset of IFD0 at position 4.
        return bytes_.size() >= 8 && (bytes_.startsWith("II") || bytes_.startsWith("MM")) &&
               read(2, 2) == 42;
    }
    qsizetype size() const { return bytes_.size(); }

    std::optional<std::uint32_t> get(qsizetype at, int size) const {
        if (at < 0 || at + size > bytes_.size()) {
            return std::nullopt;
        }
        return read(at, size);
    }
    // Nothing is checked here: the position must already have been proved inside the block by
    // get() or readIfd(). For example, 600 (0x0258) in two bytes is written 02 58 in big-endian
    // order and 58 02 in little-endian.
    void put(qsizetype at, int size, std::uint32_t value) {
        for (int i = 0; i < size; ++i) {
            const int shift = bigEndian_ ? 8 * (size - 1 - i) : 8 * i;
            bytes_[at + i] = static_cast<char>((value >> shift) & 0xFF);
        }
    }
    void blank(qsizetype begin, qsizetype end) {
        std::fill(bytes_.begin() + begin, bytes_.begin() + end, '\0');
    }
    void cut(qsizetype at) { bytes_.truncate(at); }

  private:
    std::uint32_t read(qsizetype at, int size) const {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            // Going through an unsigned byte keeps values from 0x80 up from being sign-extended
            // over the other bytes.
            const auto byte = static_cast<std::uint8_t>(bytes_[at + i]);
            value |= static_cast<std::uint32_t>(byte)
                     << (bigEndian_ ? 8 * (size - 1 - i) : 8 * i);
        }
        return value;
    }

    QByteArray& bytes_;
    bool bigEndian_ = false;
};

struct Entry {
    qsizetype at;  // of the 12 bytes
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
};

struct Ifd {
    std::vector<Entry> entries;
    qsizetype nextAt = 0;  // where the offset of the next IFD stands
};

std::optional<Ifd> readIfd(const Tiff& tiff, std::uint32_t offset) {
    const auto count = tiff.get(offset, 2);
    // The whole table and the four-byte link after it must fit, which is what lets later code
    // dereference get() on entry positions unchecked. With offset 8 and two entries, the entries
    // stand at 10 and 22, the link at 34, and the block needs 38 bytes.
    if (!count || offset + 2 + qsizetype{*count} * kEntrySize + 4 > tiff.size()) {
        return std::nullopt;
    }
    Ifd ifd;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const qsizetype at = offset + 2 + qsizetype{i} * kEntrySize;
        ifd.entries.push_back({at, static_cast<std::uint16_t>(*tiff.get(at, 2)),
                               static_cast<std::uint16_t>(*tiff.get(at + 2, 2)),
                               *tiff.get(at + 4, 4)});
    }
    ifd.nextAt = offset + 2 + qsizetype{*count} * kEntrySize;
    return ifd;
}

// The size of one value of an integer type; 0 for the other types.
int integerSize(std::uint16_t type) {
    switch (type) {
        case kTypeByte:
        case kTypeSignedByte:
            return 1;
        case kTypeShort:
        case kTypeSignedShort:
            return 2;
        case kTypeLong:
        case kTypeSignedLong:
            return 4;
        default:
            return 0;
    }
}

// Where the first value of an integer entry stands: in the entry when all
// its values fit in four bytes, else where its offset points.
std::optional<qsizetype> firstValueAt(const Tiff& tiff, const Entry& entry) {
    const int size = integerSize(entry.type);
    if (size == 0 || entry.count == 0) {
        return std::nullopt;
    }
    // The product is taken in 64 bits, since a huge count could wrap to a small number in 32. Two
    // SHORTs take 4 bytes and stand in the entry; three take 6 and stand at the offset.
    if (std::uint64_t{entry.count} * size <= 4) {
        return entry.at + 8;
    }
    const std::uint32_t offset = *tiff.get(entry.at + 8, 4);
    // Only the first value has to lie inside the block, because only that one is overwritten.
    if (!tiff.get(offset, size)) {
        return std::nullopt;
    }
    return offset;
}

// The value of a one-number SHORT or LONG entry (held in the entry itself).
std::optional<std::uint32_t> numberOf(const Tiff& tiff, const Entry& entry) {
    if (entry.count != 1 || (entry.type != kTypeShort && entry.type != kTypeLong)) {
        return std::nullopt;
    }
    return tiff.get(entry.at + 8, entry.type == kTypeShort ? 2 : 4);
}

// Overwrites the first value of every integer entry `tag` that is there; a
// value its type cannot hold is left alone.
void setNumber(Tiff& tiff, const Ifd& ifd, std::uint16_t tag, std::uint32_t value) {
    for (const Entry& entry : ifd.entries) {
        const auto at = entry.tag == tag ? firstValueAt(tiff, entry) : std::nullopt;
        const int size = integerSize(entry.type);
        const bool isSigned = entry.type == kTypeSignedByte ||
                              entry.type == kTypeSignedShort || entry.type == kTypeSignedLong;
        // A SHORT holds up to 65535 and a signed one up to 32767, so a width of 70000 leaves
        // either unchanged. For a non-integer type the size is 0 and this gives 0, but then there
        // is no position to write to either.
        const std::uint64_t largest = (std::uint64_t{1} << (8 * size - (isSigned ? 1 : 0))) - 1;
        if (at && value <= largest) {
            tiff.put(*at, size, value);
        }
    }
}

std::optional<Ifd> subIfd(const Tiff& tiff, const Ifd& ifd, std::uint16_t tag) {
    for (const Entry& entry : ifd.entries) {
        if (entry.tag == tag && entry.count == 1 &&
            (entry.type == kTypeLong || entry.type == kTypeIfd)) {
            // The first usable pointer decides, even when its IFD cannot be read; an entry with
            // the right tag but another type or count is passed over.
            return readIfd(tiff, *tiff.get(entry.at + 8, 4));
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> numberIn(const Tiff& tiff, const Ifd& ifd, std::uint16_t tag) {
    for (const Entry& entry : ifd.entries) {
        if (entry.tag == tag) {
            // Unlike subIfd, the first entry with the tag settles the answer, even when it holds
            // no usable number.
            return numberOf(tiff, entry);
        }
    }
    return std::nullopt;
}

// The thumbnail would still show the old picture: IFD0 no longer points to
// it, and its bytes are blanked, or cut off when they end the block.
void dropThumbnail(Tiff& tiff, const Ifd& ifd0) {
    const auto ifd1Offset = tiff.get(ifd0.nextAt, 4);
    if (!ifd1Offset || *ifd1Offset == 0) {
        return;
    }
    // The link is cleared before IFD1 is examined, so the thumbnail is detached even when its
    // table or position turns out unreadable.
    tiff.put(ifd0.nextAt, 4, 0);
    const auto ifd1 = readIfd(tiff, *ifd1Offset);
    if (!ifd1) {
        return;
    }
    const auto offset = numberIn(tiff, *ifd1, kThumbnailOffset);
    const auto length = numberIn(tiff, *ifd1, kThumbnailLength);
    // An offset below 8 would reach into the TIFF header, and a range past the end could be
    // neither blanked nor cut.
    if (!offset || !length || *offset < 8 || qsizetype{*offset} + *length > tiff.size()) {
        return;
    }
    const qsizetype end = qsizetype{*offset} + *length;
    // In a block of 10000 bytes, a thumbnail at 6000 of length 4000 is cut off, leaving 6000
    // bytes. With length 3000 it is zeroed in place, because removing it would shift the data
    // behind it and break the offsets pointing there.
    if (end == tiff.size()) {
        tiff.cut(*offset);
    } else {
        tiff.blank(*offset, end);
    }
}

// An APP1 segment with neither the Exif id nor the prefix that XMP segments start with is taken as
// more of the Exif block before it.
bool isContinuation(const JpegMarker& marker) {
    return marker.code == app1 && !marker.data.startsWith(exifId) &&
           !marker.data.startsWith("http://ns.adobe.com/");
}

}  // namespace

std::optional<ExifBlock> readExifBlock(const std::vector<JpegMarker>& markers) {
    for (auto it = markers.begin(); it != markers.end(); ++it) {
        if (it->code != app1 || !it->data.startsWith(exifId)) {
            continue;
        }
        ExifBlock block;
        // Offsets in the block count from its TIFF header, so the id in front has to go.
        block.tiff = it->data.sliced(static_cast<qsizetype>(exifId.size()));
        // The size of each segment is noted so that exifMarkers can later cut the block at the
        // same places; the first size leaves out the id.
        block.parts.push_back(block.tiff.size());
        // This moves the outer loop's iterator, which is harmless as the function returns right
        // afterwards. The first segment that is no continuation ends the block.
        for (++it; it != markers.end() && isContinuation(*it); ++it) {
            block.tiff.append(it->data);
            block.parts.push_back(it->data.size());
        }
        return block;
    }
    return std::nullopt;
}

bool fitExifToConvertedPicture(QByteArray& bytes, int width, int height) {
    Tiff tiff(bytes);
    // Both refusals come before the first write, so a false answer leaves the bytes unchanged.
    // Missing tags or sub-IFDs are no failure, and none are added.
    if (!tiff.hasHeader()) {
        return false;
    }
    const auto ifd0 = readIfd(tiff, *tiff.get(4, 4));
    if (!ifd0) {
        return false;
    }
    const auto newWidth = static_cast<std::uint32_t>(width);
    const auto newHeight = static_cast<std::uint32_t>(height);
    // Orientation 1 means the rows are stored upright, so a viewer does not turn the picture.
    setNumber(tiff, *ifd0, kOrientation, 1);
    setNumber(tiff, *ifd0, kImageWidth, newWidth);
    setNumber(tiff, *ifd0, kImageLength, newHeight);
    if (const auto exif = subIfd(tiff, *ifd0, kExifIfd)) {
        setNumber(tiff, *exif, kPixelXDimension, newWidth);
        setNumber(tiff, *exif, kPixelYDimension, newHeight);
        if (const auto interop = subIfd(tiff, *exif, kInteropIfd)) {
            setNumber(tiff, *interop, kRelatedImageWidth, newWidth);
            setNumber(tiff, *interop, kRelatedImageLength, newHeight);
        }
    }
    // This comes last because it may shorten the block, while the writes above rely on positions
    // checked against its full length.
    dropThumbnail(tiff, *ifd0);
    return true;
}

}  // namespace kobaru
