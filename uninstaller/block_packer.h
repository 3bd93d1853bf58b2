// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace qbuninst {

enum class PackResult {
    Packed,
    SourceUnreadable,
    SourceHasBlock,  // the program already carries a block, or the marker
    CannotWrite,
};

// Writes a copy of the program `source` with the block for `plainBody`
// appended to `output` (replaced whole, executable). A source that already
// holds the marker is refused: the reader takes the first marker in the
// file, so the new block would never be read.
PackResult packProgram(const QString& source, const QByteArray& plainBody, const QString& output);

}  // namespace qbuninst
