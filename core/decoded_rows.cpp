/*
 * Pulls rows out of a decoder in batches and keeps the latest of them in a ring, so that a
 * resampler can ask for them by number. prepare() sizes the ring, row() decodes forward until the
 * wanted row is there, and finish() decodes what is left before closing the decoder. Row y stays
 * in slot y % slots_ until row y + slots_ overwrites it, so callers must work down the picture and
 * not go back past what the ring holds.
 */
#include "core/decoded_rows.h"

#include "core/conversion_error.h"

#include <algorithm>
#include <array>

namespace kobaru {
namespace {

// Rows decoded per call into the library: enough to make the calls cheap,
// few enough to stay in the cache.
constexpr int kBatch = 16;

}  // namespace

DecodedRows::DecodedRows(JpegDecoder& decoder)
    : decoder_(decoder), stride_(3 * static_cast<std::size_t>(decoder.width())) {
    if (decoder_.paletteOutput()) {
        palette_ = decoder_.paletteEntries();
        palette_.resize(256);  // an index past the palette's end reads as black
    }
}

void DecodedRows::prepare(int rowsAtOnce) {
    // The extra batch keeps a footprint whole while decoding runs ahead: with 5 rows at once there
    // are 21 slots, and asking for row 16 decodes 16 to 31 yet leaves 11 to 15 in place.
    slots_ = std::min(rowsAtOnce + kBatch, std::max(decoder_.height(), 1));
    const std::uint64_t bytes = stride_ * static_cast<std::uint64_t>(slots_);
    ensureMemoryFor(bytes);
    ring_.resize(static_cast<std::size_t>(bytes));
    if (decoder_.paletteOutput()) {
        paletteRows_.resize(static_cast<std::size_t>(decoder_.width()) * kBatch);
    }
}

std::uint8_t* DecodedRows::slot(int y) {
    return ring_.data() + stride_ * static_cast<std::size_t>(y % slots_);
}

const std::uint8_t* DecodedRows::row(int y) {
    if (slots_ == 0) {
        prepare(1);
    }
    while (y >= decoder_.rowsRead()) {
        decodeMore();
    }
    return slot(y);
}

void DecodedRows::decodeMore() {
    const int first = decoder_.rowsRead();
    const int count = std::min(kBatch, decoder_.height() - first);
    if (count <= 0) {
        throw ConversionError(Failure{FailureKind::ReadFailed});  // asked for a row past the end
    }
    std::array<std::uint8_t*, kBatch> rows{};
    const bool palette = decoder_.paletteOutput();
    const std::size_t width = static_cast<std::size_t>(decoder_.width());
    for (int i = 0; i < count; ++i) {
        rows[static_cast<std::size_t>(i)] =
            palette ? paletteRows_.data() + width * static_cast<std::size_t>(i) : slot(first + i);
    }
    const int read = decoder_.readRows(rows.data(), count);
    // Fewer rows than asked are fine, since the callers loop on rowsRead(), but none at all would
    // keep them looping for ever.
    if (read == 0) {
        throw ConversionError(Failure{FailureKind::ReadFailed});
    }
    if (palette) {
        for (int i = 0; i < read; ++i) {
            const std::uint8_t* in = rows[static_cast<std::size_t>(i)];
            std::uint8_t* out = slot(first + i);
            for (std::size_t x = 0; x < width; ++x, out += 3) {
                const Rgb c = palette_[in[x]];
                out[0] = c.r;
                out[1] = c.g;
                out[2] = c.b;
            }
        }
    }
}

void DecodedRows::finish() {
    // If neither prepare() nor row() ran, the ring has no slots and slot() would divide by zero.
    if (slots_ == 0) {
        prepare(1);
    }
    while (decoder_.rowsRead() < decoder_.height()) {
        decodeMore();
    }
    decoder_.finish();
}

}  // namespace kobaru
