// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the metadata the "all" choice carries over from a source's markers:
// each part as the bytes the source has, checked only as far as the
// conversion must change it.
#include "core/metadata/carried_metadata_parts.h"
#include "core/metadata/metadata_payloads.h"
#include "core/metadata/photoshop_resources.h"

#include <algorithm>
#include <cstdint>

namespace kobaru {
namespace {

using namespace metadata_payloads;

constexpr qsizetype kGuidSize = 32;
constexpr qsizetype kExtendedHeaderSize = kGuidSize + 4 + 4;

std::uint32_t bigEndian32(QByteArrayView bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

std::optional<ExifBlock> readExif(const std::vector<JpegMarker>& markers) {
    auto block = readExifBlock(markers);
    // Only a block whose IFD0 can be read can be made to fit the new picture.
    QByteArray probe = block ? block->tiff : QByteArray();
    if (!block || !fitExifToConvertedPicture(probe, 1, 1)) {
        return std::nullopt;
    }
    return block;
}

// The parts of the extended XMP with `guid`, when together they hold every
// byte of it; none otherwise.
std::vector<JpegMarker> extendedXmp(const std::vector<JpegMarker>& markers, const QString& guid) {
    std::vector<JpegMarker> parts;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;  // offset, end
    std::uint32_t fullLength = 0;
    const QByteArray guidBytes = guid.toLatin1();
    for (const QByteArrayView body : bodies(markers, app1, extendedXmpId)) {
        if (body.size() < kExtendedHeaderSize || body.first(kGuidSize) != guidBytes) {
            continue;
        }
        const std::uint32_t length = bigEndian32(body, kGuidSize);
        const std::uint32_t offset = bigEndian32(body, kGuidSize + 4);
        if (!parts.empty() && length != fullLength) {
            return {};
        }
        fullLength = length;
        spans.emplace_back(offset, offset + static_cast<std::uint64_t>(body.size() -
                                                                       kExtendedHeaderSize));
        parts.push_back(*markerOf(app1, extendedXmpId, body));
    }
    std::sort(spans.begin(), spans.end());
    std::uint64_t covered = 0;
    for (const auto& [offset, end] : spans) {
        if (offset > covered) {
            return {};
        }
        covered = std::max(covered, end);
    }
    if (parts.empty() || covered != fullLength) {
        return {};
    }
    return parts;
}

void readXmp(const std::vector<JpegMarker>& markers, CarriedMetadata::Parts& parts) {
    const auto body = firstBody(markers, app1, xmpId);
    if (!body) {
        return;
    }
    parts.xmp = XmpText::parse(*body);
    if (!parts.xmp) {
        return;
    }
    const auto guid = parts.xmp->value(kXmpNoteNamespace, u"HasExtendedXMP");
    if (!guid) {
        return;
    }
    parts.extendedXmp = extendedXmp(markers, *guid);
    if (parts.extendedXmp.empty()) {
        // The packet would name an extension that is not there.
        parts.xmp->remove(kXmpNoteNamespace, u"HasExtendedXMP");
    }
}

}  // namespace

CarriedMetadata::CarriedMetadata(std::shared_ptr<const Parts> parts) : parts_(std::move(parts)) {}

bool CarriedMetadata::hasExif() const {
    return parts_ && parts_->exif;
}
bool CarriedMetadata::hasXmp() const {
    return parts_ && parts_->xmp;
}
bool CarriedMetadata::hasIptc() const {
    return parts_ && !parts_->iptc.isEmpty();
}

CarriedMetadata readCarriedMetadata(const std::vector<JpegMarker>& markers) {
    auto parts = std::make_shared<CarriedMetadata::Parts>();
    parts->exif = readExif(markers);
    readXmp(markers, *parts);
    parts->iptc = iptcResources(markers);
    if (!parts->exif && !parts->xmp && parts->iptc.isEmpty()) {
        return CarriedMetadata();
    }
    return CarriedMetadata(std::move(parts));
}

}  // namespace kobaru
