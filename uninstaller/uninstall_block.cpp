// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/uninstall_block.h"

#include <QFile>

namespace qbuninst {
namespace {

// Three pieces, joined only at run time.
constexpr char kMarkerOpen[] = "[";
constexpr char kProductTitle[] = "Quillbay Uninstaller";
constexpr char kMarkerClose[] = "]";
// Length of the CR LF that packBlock writes after the marker. The search skips these two bytes by
// count without comparing them, so this value and the packer must change together.
constexpr qint64 kLineEndLength = 2;

}  // namespace

QByteArray blockMarker() {
    QByteArray marker(kMarkerOpen);
    marker.append(kProductTitle);
    marker.append(kMarkerClose);
    return marker;
}

qint64 findBlockOffsetInBytes(const QByteArray& bytes) {
    const QByteArray marker = blockMarker();
    // The marker needs at least one byte after it. Returning 0 for "none" is unambiguous, since a
    // real offset is at least 22 + 2 = 24.
    if (bytes.size() <= marker.size()) {
        return 0;
    }
    const qsizetype at = bytes.indexOf(marker);
    // A marker that ends the file exactly does not count.
    if (at < 0 || at + marker.size() >= bytes.size()) {
        return 0;
    }
    // A marker at 1000 gives 1000 + 22 + 2 = 1024. With just one byte after the marker, the result
    // lies one past the end, which ReadAppendedBlock clamps to length 0.
    return at + marker.size() + kLineEndLength;
}

qint64 FindBlockOffset(QIODevice& file) {
    file.seek(0);
    const QByteArray bytes = file.readAll();
    file.seek(0);
    return findBlockOffsetInBytes(bytes);
}

std::optional<QByteArray> ReadAppendedBlock(const QString& programPath) {
    QFile file(programPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const qint64 offset = FindBlockOffset(file);
    if (offset == 0) {
        return std::nullopt;
    }
    // A marker followed by a single byte leaves no body at all.
    const qint64 length = std::max<qint64>(0, file.size() - offset);
    QByteArray body(length, '\0');
    if (length > 0 && file.seek(offset)) {
        file.read(body.data(), length);
    }
    return body;
}

void UnscrambleBody(QByteArray& body) {
    for (char& byte : body) {
        // XOR with a fixed mask: 0x41 becomes 0xE6, and a second pass restores 0x41.
        byte = static_cast<char>(static_cast<std::uint8_t>(byte) ^ kBodyMask);
    }
}

QByteArray packBlock(const QByteArray& plainBody) {
    // UnscrambleBody works in place, so the caller's text is copied first.
    QByteArray body = plainBody;
    UnscrambleBody(body);
    return blockMarker() + "\r\n" + body;
}

}  // namespace qbuninst
