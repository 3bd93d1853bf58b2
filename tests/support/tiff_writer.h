// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TIFF (EXIF) bytes written by hand, in either byte order, for fixtures that
// do not come from the library under test.

#include <QByteArray>

#include <cstdint>

namespace kobaru::testing {

class TiffWriter {
  public:
    explicit TiffWriter(bool bigEndian) : bigEndian_(bigEndian) {}

    void u16(std::uint32_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void raw(const char* bytes, int size) { bytes_.append(bytes, size); }
    void raw(const QByteArray& bytes) { bytes_.append(bytes); }
    // An IFD entry: tag, type, count, then the value or offset field.
    void entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3 && count == 1) {
            u16(value);  // a SHORT is left-justified in the field
            u16(0);
        } else {
            u32(value);
        }
    }
    const QByteArray& bytes() const { return bytes_; }
    qsizetype size() const { return bytes_.size(); }

  private:
    void put(std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = bigEndian_ ? 8 * (size - 1 - i) : 8 * i;
            bytes_.append(static_cast<char>((v >> shift) & 0xFF));
        }
    }

    bool bigEndian_;
    QByteArray bytes_;
};

}  // namespace kobaru::testing
