// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/heif_grid_check.h"

#include "core/base/conversion_error.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace kobaru {
namespace {

// Reads just enough of a HEIF file's box structure to give the primary image's stated size and to
// reject a grid picture whose tiles contradict it. A Reader takes bounded big-endian fields,
// boxesIn splits a span into boxes, and readItems gathers the first meta box into an Items, which
// the two public functions then query by item id. Spans and the type views point into the caller's
// bytes without copying, so the QByteArray must outlive them. Damaged or missing boxes mostly lead
// to an early return with no verdict; checkHeifGridTiles throws only for a proven mismatch.
struct Span {
    const unsigned char* data = nullptr;
    std::uint64_t size = 0;
};

// Big-endian fields one after the other; a read past the end marks the
// reader failed and gives 0, so that a damaged box reads as nothing.
class Reader {
  public:
    explicit Reader(Span span) : span_(span) {}

    std::uint64_t number(unsigned bytes) {
        // at_ never passes the size, so the subtraction cannot wrap, whereas at_ + bytes compared
        // with the size could. Failure is sticky: later reads give 0 as well, so callers may read
        // several fields and test failed() once.
        if (failed_ || bytes > span_.size - at_) {
            failed_ = true;
            return 0;
        }
        // Zero bytes is a valid request that gives 0 without failing; readLocations relies on it
        // for fields its box declares absent. Example: bytes 01 02 give 0x0102 = 258.
        std::uint64_t value = 0;
        for (unsigned i = 0; i < bytes; ++i) {
            value = (value << 8) | span_.data[at_ + i];
        }
        at_ += bytes;
        return value;
    }
    std::uint64_t u8() { return number(1); }
    std::uint64_t u16() { return number(2); }
    std::uint64_t u32() { return number(4); }
    // A field of 16 bits in version 0 of a box, of 32 bits after.
    std::uint64_t id(std::uint64_t version, std::uint64_t wideFrom = 1) {
        return version < wideFrom ? u16() : u32();
    }
    bool failed() const { return failed_; }
    // After a failed read this still starts at the last good position, so check failed() before
    // trusting it.
    Span rest() const { return {span_.data + at_, span_.size - at_}; }

  private:
    Span span_;
    std::uint64_t at_ = 0;
    bool failed_ = false;
};

struct Box {
    std::string_view type;
    Span body;  // after the header
};

// Splits a span into consecutive boxes without descending into them. The first malformed box ends
// the walk, and those before it are kept.
std::vector<Box> boxesIn(Span span) {
    std::vector<Box> boxes;
    std::uint64_t at = 0;
    while (span.size - at >= 8) {
        Reader header({span.data + at, span.size - at});
        std::uint64_t length = header.u32();
        const std::string_view type(reinterpret_cast<const char*>(span.data + at + 4), 4);
        header.u32();
        // A 32-bit length of 1 means that the real length follows the type as 64 bits; 0 means
        // that the box runs to the end of the span.
        if (length == 1) {
            length = header.number(8);
        } else if (length == 0) {
            length = span.size - at;
        }
        // What the reader consumed: 8 bytes, or 16 with the 64-bit length. 0 stands for a header
        // cut short.
        const std::uint64_t headerLength =
            header.failed() ? 0 : span.size - at - header.rest().size;
        // The length counts the header too: a box of 24 with an 8-byte header has a 16-byte body.
        // A length below the header's would wrap the body size; refusing it also means that each
        // turn advances by at least 8 bytes, so the loop ends.
        if (headerLength == 0 || length < headerLength || length > span.size - at) {
            break;
        }
        boxes.push_back({type, {span.data + at + headerLength, length - headerLength}});
        at += length;
    }
    return boxes;
}

// The boxes of a full box's body, after its version and flags.
std::vector<Box> boxesAfter(Reader& reader) {
    return reader.failed() ? std::vector<Box>{} : boxesIn(reader.rest());
}

struct Location {
    std::uint64_t method = 0;  // 0: an offset in the file, 1: in idat
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct Size {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    bool operator==(const Size&) const = default;
};

// What the meta box says of the items, as far as the grid check needs.
struct Items {
    // Stays 0 when there is no pitm box; the lookups by id then usually find nothing.
    std::uint64_t primary = 0;
    std::map<std::uint64_t, std::string_view> types;
    std::map<std::uint64_t, std::vector<std::uint64_t>> derivedFrom;  // dimg
    std::vector<Box> properties;                                      // ipco, from index 1
    // Item id to its property indexes, which count from 1 into `properties`.
    std::map<std::uint64_t, std::vector<std::uint64_t>> associations;
    std::map<std::uint64_t, Location> locations;  // the first extent
    Span idat;
};

void readItemInfos(Span body, Items& items) {
    Reader reader(body);
    const std::uint64_t version = reader.u8();
    reader.number(3);
    reader.id(version);  // the count: the boxes themselves are counted
    for (const Box& infe : boxesAfter(reader)) {
        if (infe.type != "infe") {
            continue;
        }
        Reader entry(infe.body);
        const std::uint64_t v = entry.u8();
        entry.number(3);
        // Entries before version 2 carry no four-character item type, so they have nothing to
        // record.
        if (v < 2) {
            continue;
        }
        // Item ids are 16 bits wide in version 2 and 32 bits from version 3, hence the 3 instead
        // of the default.
        const std::uint64_t id = entry.id(v, 3);
        // The protection index, which lies between the id and the type.
        entry.u16();
        const Span type = entry.rest();
        if (!entry.failed() && type.size >= 4) {
            items.types[id] = std::string_view(reinterpret_cast<const char*>(type.data), 4);
        }
    }
}

void readReferences(Span body, Items& items) {
    Reader reader(body);
    const std::uint64_t version = reader.u8();
    reader.number(3);
    for (const Box& reference : boxesAfter(reader)) {
        if (reference.type != "dimg") {
            continue;
        }
        Reader refs(reference.body);
        const std::uint64_t from = refs.id(version);
        const std::uint64_t count = refs.u16();
        // Several dimg boxes from the same item add to one list, in file order.
        std::vector<std::uint64_t>& to = items.derivedFrom[from];
        for (std::uint64_t i = 0; i < count && !refs.failed(); ++i) {
            to.push_back(refs.id(version));
        }
    }
}

void readAssociations(Span body, Items& items) {
    Reader reader(body);
    const std::uint64_t version = reader.u8();
    const std::uint64_t flags = reader.number(3);
    const std::uint64_t count = reader.u32();
    for (std::uint64_t i = 0; i < count && !reader.failed(); ++i) {
        const std::uint64_t id = reader.id(version);
        const std::uint64_t n = reader.u8();
        std::vector<std::uint64_t>& indexes = items.associations[id];
        for (std::uint64_t j = 0; j < n && !reader.failed(); ++j) {
            // The top bit of each entry is the "essential" mark, not part of the index: 0x83 gives
            // property 3. Bit 0 of the flags chooses 16-bit entries over 8-bit ones.
            indexes.push_back((flags & 1) != 0 ? reader.u16() & 0x7FFF : reader.u8() & 0x7F);
        }
    }
}

void readLocations(Span body, Items& items) {
    Reader reader(body);
    const std::uint64_t version = reader.u8();
    reader.number(3);
    // Two bytes hold four field widths in bytes, one per nibble: 0x44 means 4-byte offsets and
    // 4-byte lengths. A width of 0 means that the field is absent and reads as 0.
    const std::uint64_t sizes = reader.u8();
    const std::uint64_t moreSizes = reader.u8();
    const auto offsetSize = static_cast<unsigned>(sizes >> 4);
    const auto lengthSize = static_cast<unsigned>(sizes & 15);
    const auto baseSize = static_cast<unsigned>(moreSizes >> 4);
    // Version 0 has neither extent indexes nor a construction method, so both are taken as 0
    // there.
    const auto indexSize = version >= 1 ? static_cast<unsigned>(moreSizes & 15) : 0u;
    // The count and the ids widen to 32 bits at version 2 here, not at version 1 as in iref and
    // ipma.
    const std::uint64_t count = reader.id(version, 2);
    for (std::uint64_t i = 0; i < count && !reader.failed(); ++i) {
        const std::uint64_t id = reader.id(version, 2);
        const std::uint64_t method = version >= 1 ? reader.u16() & 15 : 0;
        reader.u16();  // data reference
        const std::uint64_t base = reader.number(baseSize);
        const std::uint64_t extents = reader.u16();
        // Every extent is read, though only the first is kept, because the next item starts after
        // the last one.
        for (std::uint64_t e = 0; e < extents && !reader.failed(); ++e) {
            reader.number(indexSize);
            const std::uint64_t offset = reader.number(offsetSize);
            const std::uint64_t length = reader.number(lengthSize);
            if (e == 0) {
                items.locations[id] = {method, base + offset, length};
            }
        }
    }
}

// Only the first top-level meta box counts. Its children may come in any order, as each fills its
// own part of Items and links are followed afterwards. Without a meta box there is no result; a
// damaged one can still give partly filled Items.
std::optional<Items> readItems(Span file) {
    for (const Box& top : boxesIn(file)) {
        if (top.type != "meta") {
            continue;
        }
        Reader meta(top.body);
        meta.u32();  // version, flags
        Items items;
        for (const Box& box : boxesAfter(meta)) {
            Reader reader(box.body);
            if (box.type == "pitm") {
                const std::uint64_t version = reader.u8();
                reader.number(3);
                items.primary = reader.id(version);
            } else if (box.type == "iinf") {
                readItemInfos(box.body, items);
            } else if (box.type == "iref") {
                readReferences(box.body, items);
            } else if (box.type == "iloc") {
                readLocations(box.body, items);
            } else if (box.type == "idat") {
                items.idat = box.body;
            } else if (box.type == "iprp") {
                for (const Box& property : boxesIn(box.body)) {
                    if (property.type == "ipco") {
                        items.properties = boxesIn(property.body);
                    } else if (property.type == "ipma") {
                        readAssociations(property.body, items);
                    }
                }
            }
        }
        return items;
    }
    return std::nullopt;
}

// The first readable ispe among the item's properties, or nothing when the item has none.
std::optional<Size> imageSpatialExtent(const Items& items, std::uint64_t id) {
    const auto found = items.associations.find(id);
    if (found == items.associations.end()) {
        return std::nullopt;
    }
    for (const std::uint64_t index : found->second) {
        // Index 0 means "no property", and a failed read also gives 0. The check must come before
        // index - 1, which would otherwise wrap.
        if (index == 0 || index > items.properties.size() ||
            items.properties[index - 1].type != "ispe") {
            continue;
        }
        Reader ispe(items.properties[index - 1].body);
        ispe.u32();  // version, flags
        // Braces evaluate left to right, so the width is read before the height, as stored.
        const Size size{ispe.u32(), ispe.u32()};
        if (!ispe.failed()) {
            return size;
        }
    }
    return std::nullopt;
}

struct Grid {
    std::uint64_t rows = 0;
    std::uint64_t columns = 0;
    Size picture;
};

std::optional<Grid> gridOf(const Items& items, Span file) {
    const auto found = items.locations.find(items.primary);
    if (found == items.locations.end()) {
        return std::nullopt;
    }
    const Location& at = found->second;
    // Offsets count from the start of idat's body for method 1 and from the start of the file for
    // method 0. Other methods get an empty span, from which no grid can be read.
    const Span in = at.method == 1 ? items.idat : at.method == 0 ? file : Span{};
    // Compared by subtraction, so that a huge offset plus length cannot wrap past the test.
    if (at.offset > in.size || at.length > in.size - at.offset) {
        return std::nullopt;
    }
    Reader reader({in.data + at.offset, at.length});
    reader.u8();  // version
    const std::uint64_t flags = reader.u8();
    Grid grid;
    // Rows and columns are stored less one: a byte of 0 means 1 and 255 means 256, so neither
    // count is ever 0.
    grid.rows = reader.u8() + 1;
    grid.columns = reader.u8() + 1;
    const unsigned field = (flags & 1) != 0 ? 4 : 2;
    grid.picture.width = reader.number(field);
    grid.picture.height = reader.number(field);
    return reader.failed() ? std::nullopt : std::optional<Grid>(grid);
}

// Tiles of `tile` pixels, `count` of them along a side of `side` pixels,
// cover it without a whole tile past its end.
bool tilesMakeUp(std::uint64_t tile, std::uint64_t count, std::uint64_t side) {
    // Tiles of 512 along 4032 pixels: 8 pass, since 4096 >= 4032 and 3584 < 4032; 9 fail, since
    // the first 8 already cover the side. The count must be at least 1, which gridOf ensures. A
    // tile or side of 0 never passes.
    return tile * count >= side && tile * (count - 1) < side;
}

Span spanOf(const QByteArray& bytes) {
    return {reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<std::uint64_t>(bytes.size())};
}

}  // namespace

// The size as the primary item's ispe states it, before any crop or turn and with no range check;
// the caller must bound it. HeifDecoder uses it to decide whether to raise libheif's size limit
// before the file is read.
std::optional<HeifImageSize> heifPrimaryImageSize(const QByteArray& bytes) {
    const std::optional<Items> items = readItems(spanOf(bytes));
    if (!items) {
        return std::nullopt;
    }
    const std::optional<Size> size = imageSpatialExtent(*items, items->primary);
    return size ? std::optional<HeifImageSize>({size->width, size->height}) : std::nullopt;
}

// Runs on the raw bytes, before HeifDecoder hands them to libheif. Returning means only that no
// contradiction was found: files that are not grids, or whose boxes cannot be followed, pass
// through here.
void checkHeifGridTiles(const QByteArray& bytes, const QString& format) {
    const Span file = spanOf(bytes);
    const std::optional<Items> items = readItems(file);
    // The count test comes first because at() would throw for an id with no recorded type.
    if (!items || items->types.count(items->primary) == 0 ||
        items->types.at(items->primary) != "grid") {
        return;
    }
    const std::optional<Grid> grid = gridOf(*items, file);
    const auto tiles = items->derivedFrom.find(items->primary);
    if (!grid || tiles == items->derivedFrom.end() || tiles->second.empty()) {
        return;
    }
    std::optional<Size> tile;
    for (const std::uint64_t id : tiles->second) {
        const std::optional<Size> size = imageSpatialExtent(*items, id);
        if (!size) {
            return;  // libheif says what is missing
        }
        if (tile && !(*size == *tile)) {
            throw ConversionError(badPicture(
                format, QStringLiteral("the grid's tiles differ in size (%1 × %2 and %3 × %4)")
                            .arg(tile->width)
                            .arg(tile->height)
                            .arg(size->width)
                            .arg(size->height)));
        }
        // The tiles so far are all equal, so comparing each with the one before is enough. The
        // list is not empty, so `tile` is set once the loop ends.
        tile = size;
    }
    // Columns go with widths and rows with heights; either direction failing refuses the picture.
    if (!tilesMakeUp(tile->width, grid->columns, grid->picture.width) ||
        !tilesMakeUp(tile->height, grid->rows, grid->picture.height)) {
        throw ConversionError(badPicture(
            format, QStringLiteral(
                        "the grid's %1 × %2 tiles of %3 × %4 do not make up its picture of %5 × %6")
                        .arg(grid->columns)
                        .arg(grid->rows)
                        .arg(tile->width)
                        .arg(tile->height)
                        .arg(grid->picture.width)
                        .arg(grid->picture.height)));
    }
}

}  // namespace kobaru
