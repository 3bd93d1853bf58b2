// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_times.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

enum class AtomicWriteResult {
    Written,
    CannotCreate,  // the temporary file could not be made, or not moved over the target
    WriteFailed,   // writing the bytes failed midway
};

enum class Durability {
    Normal,  // rely on the file system's ordering of replace-by-rename
    Synced,  // flush the data to the disk before the rename
};

// Writes `data` to `path` so that the file either keeps its old contents or
// holds the new ones completely: the bytes go to a temporary file in the same
// folder, which is then renamed over the target. An existing target keeps its
// permission bits; a chain of symbolic links is followed to its end, so the
// file it names is replaced and every link stays. A target that could not be
// opened for writing (read-only for this process, or no plain file) is not
// replaced: CannotCreate. No temporary file remains after a failure.
// `times`, when given, are set on the temporary file before it is renamed, so
// the file never appears under its name without them (failing to set them is
// WriteFailed). `errorNumber`, when given, receives the cause of a failure
// (errno; 0 for a target that is no plain file).
AtomicWriteResult writeFileAtomically(const QString& path, const QByteArray& data,
                                      Durability durability = Durability::Normal,
                                      const std::optional<FileTimes>& times = std::nullopt,
                                      int* errorNumber = nullptr);

}  // namespace platform
