// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What a path names on the disk, asked through its native bytes (see
// native_path.h), so that names that are not UTF-8 are found too. Symbolic
// links are followed.
namespace platform {

bool pathExists(const QString& path);
bool isFolder(const QString& path);
// The path itself is a symbolic link (not followed).
bool isSymbolicLink(const QString& path);
// A plain file: not a folder, a named pipe, a device or a socket.
bool isRegularFile(const QString& path);
// What kind of file the path names, links followed.
enum class FileKind { Missing, Regular, Folder, NamedPipe, Device, Socket };
FileKind fileKind(const QString& path);
// A folder this process may make files in (write and search permission).
bool isWritableFolder(const QString& path);
// The size in bytes of what the path names, or -1 when there is nothing.
qint64 fileSize(const QString& path);

// Which file a path names, links followed: its device and inode. Two paths
// of the same identity are the same file, whatever names (links, a folder
// reached two ways) they take. Nothing when there is no file.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> fileIdentity(const QString& path);

// A key that is the same for two paths that name the same file now, or would
// name the same new file: the file's identity when it exists, else that of
// the nearest existing folder above it with the rest of the path. A folder
// reached through a symbolic link, or by another name, gives the same key.
QString sameFileKey(const QString& path);

// The path made absolute (against the current folder) with "." and ".."
// components and doubled delimiters removed; two paths that give the same
// text name the same file. Only the text is looked at: links are not
// resolved.
QString absoluteCleanPath(const QString& path);

}  // namespace platform
