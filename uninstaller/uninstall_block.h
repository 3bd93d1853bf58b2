// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class QIODevice;

// The uninstall data appended to qbuninst's program file: the marker
// "[Quillbay Uninstaller]", CR LF, then the profile text with every byte
// combined with kBodyMask. No length, no checksum: the block runs to the end
// of the file.
namespace qbuninst {

// Shared by the packer that writes the block and the program that reads it.
inline constexpr std::uint8_t kBodyMask = 0xA7;

// The marker, composed at run time so that the program file never holds it
// in one piece in front of the block.
QByteArray blockMarker();

// Offset of the body's first byte after the first marker in `bytes` that
// has at least one byte after it, or 0 when there is none.
qint64 findBlockOffsetInBytes(const QByteArray& bytes);

// The same on an open file, read whole; the file position is set back to
// the start afterwards. 0 when there is no block or the file is not longer
// than the marker or cannot be read.
qint64 FindBlockOffset(QIODevice& file);

// The scrambled body of the block in the program file at `programPath`, or
// nothing when the file cannot be read or holds no block.
std::optional<QByteArray> ReadAppendedBlock(const QString& programPath);

// Applies the mask to every byte; the step is its own inverse.
void UnscrambleBody(QByteArray& body);

// The block for a plain profile text: marker, CR LF, scrambled body.
QByteArray packBlock(const QByteArray& plainBody);

}  // namespace qbuninst
