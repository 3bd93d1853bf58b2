// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_times.h"
#include "files/unique_fd.h"

#include <QByteArray>
#include <QString>

namespace platform {

enum class ReadResult {
    Read,
    CannotOpen,  // missing, not permitted, not a plain file, or another program is writing it
    ReadFailed,  // opened, but reading failed midway
};

// Reads a whole file into memory. Other readers are welcome; a file that
// another process holds open for writing is refused, as it may be half
// written (checked where the file system can tell, through a read lease).
// Only plain files are read: a named pipe or a device is refused at once.
// `timesBeforeReading`, when given, receives the file's times as they were
// just before it was read (reading may change the access time).
// `errorNumber`, when given, receives the cause of a failure: errno, EBUSY
// for a file another program is writing, 0 for one that is no plain file.
ReadResult readWholeFile(const QString& path, QByteArray& bytes,
                         FileTimes* timesBeforeReading = nullptr, int* errorNumber = nullptr);

// Opens a file for reading under the same rules (a plain file nobody else
// is writing): the open file, or none with `result` and `errorNumber` set.
UniqueFd openForReading(const QString& path, ReadResult& result, int* errorNumber = nullptr);

}  // namespace platform
