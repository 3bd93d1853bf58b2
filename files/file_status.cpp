// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_status.h"

#include "files/native_path.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <vector>

namespace platform {
namespace {

// Every query here except isSymbolicLink and currentFolder rests on this: an empty path, a
// dangling link and a path that stat may not reach all give false, so callers see them alike as
// missing.
bool statPath(const QString& path, struct stat& info) {
    return !path.isEmpty() && ::stat(nativePath(path).constData(), &info) == 0;
}

QString currentFolder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        // ERANGE means the path did not fit, so the buffer doubles (4096, then 8192) until it
        // does; any other error ends the loop with an empty string.
        buffer.resize(buffer.size() * 2);
    }
    return pathFromNative(QByteArray(buffer.data()));
}

}  // namespace

bool pathExists(const QString& path) {
    struct stat info {};
    return statPath(path, info);
}

bool isFolder(const QString& path) {
    struct stat info {};
    return statPath(path, info) && S_ISDIR(info.st_mode);
}

// Calls lstat directly, since statPath would report on the link's target instead.
bool isSymbolicLink(const QString& path) {
    struct stat info {};
    return ::lstat(nativePath(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool isRegularFile(const QString& path) {
    struct stat info {};
    return statPath(path, info) && S_ISREG(info.st_mode);
}

FileKind fileKind(const QString& path) {
    struct stat info {};
    if (!statPath(path, info)) {
        return FileKind::Missing;
    }
    if (S_ISREG(info.st_mode)) {
        return FileKind::Regular;
    }
    if (S_ISDIR(info.st_mode)) {
        return FileKind::Folder;
    }
    if (S_ISFIFO(info.st_mode)) {
        return FileKind::NamedPipe;
    }
    if (S_ISSOCK(info.st_mode)) {
        return FileKind::Socket;
    }
    // Links were already followed, so what is left is a character or block device.
    return FileKind::Device;
}

bool isWritableFolder(const QString& path) {
    // The folder test comes first because an executable, writable plain file would pass the access
    // check too.
    return isFolder(path) && ::access(nativePath(path).constData(), W_OK | X_OK) == 0;
}

qint64 fileSize(const QString& path) {
    struct stat info {};
    return statPath(path, info) ? static_cast<qint64>(info.st_size) : -1;
}

std::optional<FileIdentity> fileIdentity(const QString& path) {
    struct stat info {};
    if (!statPath(path, info)) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

QString sameFileKey(const QString& path) {
    QString folder = absoluteCleanPath(path);
    QString rest;
    for (;;) {
        // With only "/a/b" existing, as device 5 and inode 70, "/a/b/new/x.jpg" loses "/x.jpg",
        // then "/new", and gives "5:70/new/x.jpg".
        if (const std::optional<FileIdentity> identity = fileIdentity(folder)) {
            return QStringLiteral("%1:%2").arg(identity->device).arg(identity->inode) + rest;
        }
        const qsizetype slash = folder.lastIndexOf(u'/');
        if (slash <= 0) {
            return absoluteCleanPath(path);  // nothing of it exists, not even "/"
        }
        // The cut piece keeps its leading slash and goes in front, so the components stay in
        // order.
        rest.prepend(folder.mid(slash));
        folder.truncate(slash);
    }
}

QString absoluteCleanPath(const QString& path) {
    // In the folder "/", "b.jpg" first becomes "//b.jpg"; cleaning removes the doubled slash.
    const QString absolute = path.startsWith(u'/') ? path : currentFolder() + u'/' + path;
    // cleanPath works on the text alone and keeps escaped bytes as they are.
    return QDir::cleanPath(absolute);
}

}  // namespace platform
