// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/bmp_run_lengths.h"

#include "core/base/conversion_error.h"
#include "core/base/least_data.h"
#include "core/formats/photo_decoder.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace kobaru {
namespace {

constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
constexpr qsizetype kInfoHeaderAt = 14;

[[noreturn]] void damaged(const char* reason) {
    throw ConversionError(badPicture(QStringLiteral("BMP"), QString::fromUtf8(reason)));
}

// The file ended inside the runs, before their end-of-picture mark and
// before the last row: the rest of the picture is missing, not white.
[[noreturn]] void cutShort(const RunLengthBmp& layout, int rowsDone) {
    throw ConversionError(pictureFailure(
        FailureKind::DataCutShort, QStringLiteral("BMP"),
        QStringLiteral("the runs end after %1 of %2 rows").arg(rowsDone).arg(layout.height)));
}

// Where the runs put their pixels: bottom row first (or top row first in a
// top-down file), each index looked up in the palette.
class RunTarget {
  public:
    RunTarget(const RunLengthBmp& layout, std::uint8_t* rgb) : layout_(layout), rgb_(rgb) {}

    // y_ equal to the height means that every row is behind; nextRow() and move() clamp there, so
    // it never goes further.
    bool inPicture() const { return y_ < layout_.height; }
    void put(unsigned index) {
        if (x_ < layout_.width && inPicture()) {
            const Rgb colour =
                index < layout_.palette.size() ? layout_.palette[index] : Rgb{0, 0, 0};
            std::uint8_t* pixel = rowStart() + 3 * static_cast<std::size_t>(x_);
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
        }
        x_ = std::min(x_ + 1, layout_.width);  // past the row's end nothing is written on it
    }
    void nextRow() {
        x_ = 0;
        y_ = std::min(y_ + 1, layout_.height);
    }
    // Moves from the current column, unlike nextRow(), which goes back to column 0.
    void move(int right, int up) {
        x_ = std::min(x_ + right, layout_.width);
        y_ = std::min(y_ + up, layout_.height);
    }
    int row() const { return y_; }

  private:
    std::uint8_t* rowStart() const {
        // In a bottom-up picture 10 rows high, coded row 0 goes to output row 9 and coded row 9 to
        // output row 0.
        const int top = layout_.topDown ? y_ : layout_.height - 1 - y_;
        return rgb_ + static_cast<std::size_t>(top) * static_cast<std::size_t>(layout_.width) * 3;
    }

    const RunLengthBmp& layout_;
    std::uint8_t* rgb_;
    int x_ = 0;
    int y_ = 0;  // rows from the first coded one
};

}  // namespace

std::optional<RunLengthBmp> runLengthBmpOf(const QByteArray& bytes) {
    constexpr qsizetype kHeadersEnd = kInfoHeaderAt + 40;
    // These 34 bytes reach the end of the compression field at offset 30, the last one needed to
    // tell whether the file is run-length coded.
    if (bytes.size() < kInfoHeaderAt + 20) {
        return std::nullopt;
    }
    const auto* file = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 infoSize = qFromLittleEndian<quint32>(file + kInfoHeaderAt);
    const quint32 compression = qFromLittleEndian<quint32>(file + 30);
    if (infoSize < 20 || (compression != kRle8 && compression != kRle4)) {
        return std::nullopt;
    }
    // From here on the file is known to hold runs, so a bad header throws instead of returning
    // nothing. The colour count at offset 46 needs the full 54 bytes.
    if (bytes.size() < kHeadersEnd || infoSize > static_cast<quint32>(bytes.size())) {
        damaged("the header ends early");
    }
    RunLengthBmp layout;
    const qint32 width = qFromLittleEndian<qint32>(file + 18);
    const qint32 height = qFromLittleEndian<qint32>(file + 22);
    layout.bits = qFromLittleEndian<quint16>(file + 28);
    if ((compression == kRle8 && layout.bits != 8) || (compression == kRle4 && layout.bits != 4)) {
        damaged("runs of another depth than the pixels'");
    }
    // The height is made positive in 64 bits because INT32_MIN has no positive 32-bit counterpart;
    // that one value goes in as 0 and is refused just below.
    checkPictureSize(width, height == INT32_MIN ? 0 : std::abs(static_cast<std::int64_t>(height)));
    if (width == 0 || height == 0 || height == INT32_MIN) {
        damaged("no pixels");
    }
    layout.width = width;
    layout.height = height < 0 ? -height : height;
    layout.topDown = height < 0;

    const quint32 used = qFromLittleEndian<quint32>(file + 46);
    // A count of 0 stands for the full palette, 16 entries at 4 bits or 256 at 8.
    const quint32 entries = std::min<quint32>(used != 0 ? used : 1u << layout.bits, 256);
    const qsizetype paletteAt = kInfoHeaderAt + static_cast<qsizetype>(infoSize);
    // A palette cut off by the end of the file comes out shorter, and put() paints the indexes it
    // lacks black.
    for (quint32 i = 0; i < entries && paletteAt + 4 * (i + 1) <= bytes.size(); ++i) {
        const uchar* entry = file + paletteAt + 4 * i;
        // Entries take four bytes, stored blue, green, red; the fourth is not used.
        layout.palette.push_back({entry[2], entry[1], entry[0]});
    }
    layout.dataAt = qFromLittleEndian<quint32>(file + 10);
    // An offset past the end counts as no bytes, where the plain difference would be negative and
    // turn huge once unsigned.
    const std::uint64_t available =
        layout.dataAt < bytes.size() ? static_cast<std::uint64_t>(bytes.size() - layout.dataAt) : 0;
    // For 1000 rows, 1000 / 255 gives 3 full moves, so at least 12 bytes. Below 255 rows the
    // minimum is 0, and missing runs are only noticed while decoding.
    requireLeastData(QStringLiteral("BMP"), available,
                     4 * (static_cast<std::uint64_t>(layout.height) / 255), layout.width,
                     layout.height);
    return layout;
}

void decodeRunLengths(const QByteArray& bytes, const RunLengthBmp& layout, std::uint8_t* rgb,
                      const StopFlag* stop) {
    constexpr int kRowsBetweenStopChecks = 64;
    // White goes in first because moves and early row ends skip pixels that nothing writes later.
    std::memset(
        rgb, 255,
        static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height) * 3);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype end = bytes.size();
    qsizetype at = layout.dataAt;
    RunTarget target(layout, rgb);
    const bool four = layout.bits == 4;
    bool endMarked = false;
    // Each step needs a whole two-byte code. Bytes left over once the last row is passed are
    // ignored.
    while (at + 2 <= end && target.inPicture()) {
        const unsigned count = data[at];
        const unsigned value = data[at + 1];
        at += 2;
        if (count > 0) {
            // `count` pixels of one index, or of two alternating (RLE4).
            for (unsigned i = 0; i < count; ++i) {
                // In RLE4 a count of 5 with the value 0x12 puts 1, 2, 1, 2, 1: the high half comes
                // first, and an odd count ends on it.
                target.put(four ? ((i % 2 == 0) ? value >> 4 : value & 15u) : value);
            }
            continue;
        }
        if (value == 0) {  // end of the row
            target.nextRow();
            if (target.row() % kRowsBetweenStopChecks == 0) {
                throwIfStopped(stop);
            }
        } else if (value == 1) {  // end of the picture
            endMarked = true;
            break;
        } else if (value == 2) {  // a move right and up
            // The two distances follow the code, so they need their own check against the end of
            // the file.
            if (at + 2 > end) {
                cutShort(layout, target.row());
            }
            target.move(data[at], data[at + 1]);
            at += 2;
        } else {  // `value` indexes as they are, the bytes padded to an even count
            // Five RLE4 indexes take (5 + 1) / 2 = 3 bytes, and the padding makes it 4; five RLE8
            // indexes take 5, padded to 6.
            const qsizetype length = four ? (value + 1) / 2 : value;
            const qsizetype padded = length + (length % 2);
            // Only the index bytes must be there. A missing padding byte at the very end of the
            // file is tolerated, which is why the step below is limited to what remains.
            if (end - at < length) {
                cutShort(layout, target.row());
            }
            const qsizetype present = length;
            for (unsigned i = 0; i < value && static_cast<qsizetype>(four ? i / 2 : i) < present;
                 ++i) {
                const unsigned byte = data[at + (four ? i / 2 : i)];
                target.put(four ? ((i % 2 == 0) ? byte >> 4 : byte & 15u) : byte);
            }
            at += std::min<qsizetype>(padded, end - at);
        }
    }
    // The decode is complete if the end mark was read or the target moved past the last row;
    // otherwise the bytes ran out first.
    if (!endMarked && target.inPicture()) {
        cutShort(layout, target.row());
    }
    // Row ends check for a stop only at multiples of 64, so a picture of fewer rows is checked
    // here alone.
    throwIfStopped(stop);
}

}  // namespace kobaru
