#pragma once

#include <QString>

// What a path names on the disk, asked through its native bytes (see
// native_path.h), so that names that are not UTF-8 are found too. Symbolic
// links are followed.
namespace platform {

bool pathExists(const QString& path);
bool isFolder(const QString& path);
// A plain file: not a folder, a named pipe, a device or a socket.
bool isRegularFile(const QString& path);
// The size in bytes of what the path names, or -1 when there is nothing.
qint64 fileSize(const QString& path);

// The path made absolute (against the current folder) with "." and ".."
// components and doubled delimiters removed; two paths that give the same
// text name the same file. Only the text is looked at: links are not
// resolved.
QString absoluteCleanPath(const QString& path);

}  // namespace platform
