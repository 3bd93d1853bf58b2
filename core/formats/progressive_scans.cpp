// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/progressive_scans.h"

#include "core/formats/jpeg_codec.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace kobaru {
namespace {

constexpr std::uint8_t kSofProgressive = 0xC2;
constexpr std::uint8_t kSos = 0xDA;
constexpr std::uint8_t kEoi = 0xD9;

bool isRestart(std::uint8_t marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

// The markers a progressive Huffman file is made of (besides SOI and EOI):
// its frame header, Huffman and quantisation tables, the restart interval,
// scans, application data and comments. Any other (another kind of frame,
// arithmetic coding, a number of lines, a restart marker between scans)
// leaves the file to the whole decode.
bool belongs(std::uint8_t marker) {
    return marker == kSofProgressive || marker == 0xC4 || marker == kSos || marker == 0xDB ||
           marker == 0xDD || (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

class Reader {
  public:
    explicit Reader(const QByteArray& bytes)
        : data_(reinterpret_cast<const std::uint8_t*>(bytes.constData())),
          size_(static_cast<std::size_t>(bytes.size())) {}

    std::size_t size() const { return size_; }
    std::uint8_t at(std::size_t i) const { return data_[i]; }
    int word(std::size_t i) const { return (data_[i] << 8) | data_[i + 1]; }

    // Where the marker after the entropy-coded data from `from` begins (its
    // first 0xFF, fill bytes included), or size() when none follows.
    std::size_t markerAfterScan(std::size_t from) const {
        for (std::size_t i = from; i + 1 < size_; ++i) {
            const void* ff = std::memchr(data_ + i, 0xFF, size_ - 1 - i);
            if (ff == nullptr) {
                break;
            }
            i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - data_);
            const std::uint8_t next = data_[i + 1];
            if (next == 0x00 || isRestart(next)) {
                ++i;  // a stuffed zero or a restart marker belongs to the data
                continue;
            }
            return i;
        }
        return size_;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// The blocks of each component of a frame, as the library counts them.
struct FrameBlocks {
    int components = 0;
    std::array<int, 4> ids{};
    std::array<unsigned long long, 4> blocks{};
    unsigned long long total = 0;

    // The blocks of the component `id`, or nothing for no component of the frame.
    std::optional<unsigned long long> blocksOf(int id) const {
        for (int c = 0; c < components; ++c) {
            if (ids[static_cast<std::size_t>(c)] == id) {
                return blocks[static_cast<std::size_t>(c)];
            }
        }
        return std::nullopt;
    }
    // The most work the scans may ask for (kobaru_jpeg_scan_work).
    unsigned long long workLimit(int passes) const {
        return static_cast<unsigned long long>(passes) * kobaru_jpeg_scan_work(total, 0, 63);
    }
};

unsigned long long roundedUp(unsigned long long value, unsigned long long divisor) {
    return (value + divisor - 1) / divisor;
}

// From the frame header at `pos` (the SOF's code), whose length lies within
// the data; nothing for one too short, or of no or over four components.
std::optional<FrameBlocks> frameBlocks(const Reader& in, std::size_t pos) {
    if (in.word(pos + 1) < 9) {
        return std::nullopt;  // not even the count of components
    }
    const unsigned long long height = static_cast<unsigned long long>(in.word(pos + 4));
    const unsigned long long width = static_cast<unsigned long long>(in.word(pos + 6));
    FrameBlocks frame;
    frame.components = in.at(pos + 8);
    if (frame.components < 1 || frame.components > 4 ||
        static_cast<std::size_t>(in.word(pos + 1)) != 8 + 3 * static_cast<std::size_t>(frame.components)) {
        return std::nullopt;
    }
    const auto count = static_cast<std::size_t>(frame.components);
    std::array<int, 4> h{};
    std::array<int, 4> v{};
    int hMax = 1;
    int vMax = 1;
    for (std::size_t c = 0; c < count; ++c) {
        frame.ids[c] = in.at(pos + 9 + 3 * c);
        const std::uint8_t sampling = in.at(pos + 10 + 3 * c);
        h[c] = std::max(sampling >> 4, 1);
        v[c] = std::max(sampling & 0x0F, 1);
        hMax = std::max(hMax, h[c]);
        vMax = std::max(vMax, v[c]);
    }
    for (std::size_t c = 0; c < count; ++c) {
        frame.blocks[c] =
            roundedUp(width * static_cast<unsigned long long>(h[c]),
                      static_cast<unsigned long long>(hMax) * 8) *
            roundedUp(height * static_cast<unsigned long long>(v[c]),
                      static_cast<unsigned long long>(vMax) * 8);
        frame.total += frame.blocks[c];
    }
    return frame;
}

}  // namespace

std::optional<PlaneScans> splitScansByPlane(const QByteArray& jpeg, int maxScans,
                                            int maxScanPasses) {
    const Reader in(jpeg);
    if (in.size() < 4 || in.at(0) != 0xFF || in.at(1) != 0xD8) {
        return std::nullopt;
    }
    PlaneScans planes;
    planes.luma = jpeg.left(2);
    planes.chroma = jpeg.left(2);
    // Whatever follows the end of the picture is never read: a photo with
    // gigabytes after it must not cost them.
    const qsizetype expected = std::min<qsizetype>(jpeg.size(), qsizetype{64} << 20);
    planes.luma.reserve(expected);
    planes.chroma.reserve(expected);
    std::array<int, 3> ids{-1, -1, -1};
    FrameBlocks frame;
    unsigned long long work = 0;
    bool frameSeen = false;
    int scans = 0;
    std::size_t pos = 2;
    for (;;) {
        const std::size_t start = pos;
        if (pos >= in.size() || in.at(pos) != 0xFF) {
            return std::nullopt;
        }
        while (pos < in.size() && in.at(pos) == 0xFF) {
            ++pos;  // fill bytes
        }
        if (pos >= in.size()) {
            return std::nullopt;
        }
        const std::uint8_t marker = in.at(pos);
        if (marker == kEoi) {
            break;
        }
        if (!belongs(marker) || pos + 2 >= in.size()) {
            return std::nullopt;
        }
        const std::size_t length = static_cast<std::size_t>(in.word(pos + 1));
        const std::size_t end = pos + 1 + length;
        if (length < 2 || end > in.size()) {
            return std::nullopt;
        }
        const auto segment = [&](std::size_t until) {
            return QByteArrayView(jpeg).sliced(static_cast<qsizetype>(start),
                                               static_cast<qsizetype>(until - start));
        };
        if (marker == kSofProgressive) {
            // P, Y, X, Nf and three components of id, sampling and table.
            if (frameSeen || length != 8 + 3 * 3 || in.at(pos + 3) != 8 || in.at(pos + 8) != 3) {
                return std::nullopt;
            }
            for (std::size_t c = 0; c < 3; ++c) {
                ids[c] = in.at(pos + 9 + 3 * c);
            }
            frame = *frameBlocks(in, pos);
            frameSeen = true;
        }
        if (marker != kSos) {
            // APP0 (JFIF) and APP14 (Adobe) tell the colour space; other
            // application data and comments mean nothing to the decoding.
            const bool read = !(marker >= 0xE1 && marker <= 0xED) && marker != 0xEF &&
                              marker != 0xFE;
            if (read) {
                planes.luma.append(segment(end));
                planes.chroma.append(segment(end));
            }
            pos = end;
            continue;
        }
        const std::size_t count = end > pos + 3 ? in.at(pos + 3) : 0;
        if (!frameSeen || count < 1 || count > 3 || length != 6 + 2 * count) {
            return std::nullopt;
        }
        bool luma = false;
        bool chroma = false;
        const int ss = in.at(pos + 4 + 2 * count);
        const int se = in.at(pos + 5 + 2 * count);
        for (std::size_t c = 0; c < count; ++c) {
            const int id = in.at(pos + 4 + 2 * c);
            if (id == ids[0]) {
                luma = true;
            } else if (id == ids[1] || id == ids[2]) {
                chroma = true;
            } else {
                return std::nullopt;
            }
            work += kobaru_jpeg_scan_work(*frame.blocksOf(id), ss, se);
        }
        // Scans beyond the decode's bound: the whole decode refuses them.
        if (maxScanPasses > 0 && work > frame.workLimit(maxScanPasses)) {
            return std::nullopt;
        }
        const std::size_t next = in.markerAfterScan(end);
        if (next >= in.size() || ++scans > maxScans) {
            return std::nullopt;
        }
        if (luma) {
            planes.luma.append(segment(next));
        }
        if (chroma) {
            planes.chroma.append(segment(next));
        }
        const auto bytes = static_cast<qsizetype>(next - start);
        planes.lumaOnlyBytes += luma && !chroma ? bytes : 0;
        planes.chromaOnlyBytes += chroma && !luma ? bytes : 0;
        pos = next;
    }
    if (planes.lumaOnlyBytes == 0 || planes.chromaOnlyBytes == 0) {
        return std::nullopt;  // no work to share
    }
    const QByteArray eoi("\xFF\xD9", 2);
    planes.luma += eoi;
    planes.chroma += eoi;
    return planes;
}

bool scansAskTooMuch(const QByteArray& jpeg, int maxScanPasses) {
    const Reader in(jpeg);
    if (maxScanPasses <= 0 || in.size() < 4 || in.at(0) != 0xFF || in.at(1) != 0xD8) {
        return false;
    }
    std::optional<FrameBlocks> frame;
    unsigned long long work = 0;
    std::size_t pos = 2;
    while (pos < in.size() && in.at(pos) == 0xFF) {
        while (pos < in.size() && in.at(pos) == 0xFF) {
            ++pos;  // fill bytes
        }
        if (pos + 2 >= in.size() || in.at(pos) == kEoi) {
            return false;
        }
        const std::uint8_t marker = in.at(pos);
        const std::size_t length = static_cast<std::size_t>(in.word(pos + 1));
        const std::size_t end = pos + 1 + length;
        if (length < 2 || end > in.size()) {
            return false;
        }
        if (marker == kSofProgressive) {
            frame = frameBlocks(in, pos);
            if (!frame) {
                return false;
            }
        } else if (marker == kSos) {
            const std::size_t count = length > 2 ? in.at(pos + 3) : 0;
            if (!frame || count == 0 || length != 6 + 2 * count) {
                return false;
            }
            const int ss = in.at(pos + 4 + 2 * count);
            const int se = in.at(pos + 5 + 2 * count);
            for (std::size_t c = 0; c < count; ++c) {
                const std::optional<unsigned long long> blocks = frame->blocksOf(in.at(pos + 4 + 2 * c));
                if (!blocks) {
                    return false;
                }
                work += kobaru_jpeg_scan_work(*blocks, ss, se);
            }
            if (work > frame->workLimit(maxScanPasses)) {
                return true;
            }
            pos = in.markerAfterScan(end);
            continue;
        }
        pos = end;
    }
    return false;
}

}  // namespace kobaru
