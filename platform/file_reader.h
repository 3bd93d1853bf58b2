#pragma once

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
ReadResult readWholeFile(const QString& path, QByteArray& bytes);

}  // namespace platform
