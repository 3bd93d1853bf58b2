// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/path_rules.h"

#include "files/file_status.h"

namespace platform {
namespace {

const QString kDelimiter(kPathDelimiter);
const QString kMarker = QStringLiteral(".../");
const QString kRootMarker = QStringLiteral("/.../");

bool endsWithDelimiter(const QString& path) {
    return path.endsWith(kPathDelimiter);
}

// Replaces the first folder of a directory part ("/a/b/" or "/.../b/") by
// the marker ".../", keeping a leading delimiter.
void cutFirstDirectory(QString& dir) {
    if (dir == kDelimiter) {
        dir.clear();
        return;
    }
    const bool root = dir.startsWith(kPathDelimiter);
    if (root) {
        dir.remove(0, 1);
    }
    // Only the marker of an earlier cut goes here; a folder whose name
    // begins with "." (".config") is cut like any other.
    if (dir.startsWith(kMarker)) {
        dir.remove(0, kMarker.size());
    }
    const qsizetype next = dir.indexOf(kPathDelimiter);
    dir = next < 0 ? QString() : kMarker + dir.mid(next + 1);
    if (root) {
        dir.prepend(kPathDelimiter);
    }
}

}  // namespace

QString StripTrailingDelimiter(const QString& folder) {
    return endsWithDelimiter(folder) ? folder.left(folder.size() - 1) : folder;
}

QString withTrailingDelimiter(const QString& folder) {
    if (folder.isEmpty() || endsWithDelimiter(folder)) {
        return folder;
    }
    return folder + kPathDelimiter;
}

QString folderPart(const QString& path) {
    const qsizetype last = path.lastIndexOf(kPathDelimiter);
    if (last < 0) {
        return {};
    }
    return path.left(last == 0 ? 1 : last);  // "/x.jpg": the root keeps its delimiter
}

QString fileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(kPathDelimiter) + 1);
}

QString extensionPart(const QString& path) {
    const QString name = fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString joinPath(const QString& folder, const QString& name) {
    return StripTrailingDelimiter(folder) + kPathDelimiter + name;
}

bool FolderCheck(const QString& path) {
    if (path.isEmpty()) {
        return false;  // the folder of a bare file name: no folder at all
    }
    const QString stripped = StripTrailingDelimiter(path);
    if (!stripped.isEmpty() && isFolder(stripped)) {
        return true;
    }
    return isFolder(stripped + kPathDelimiter);
}

QString ShortenPath(const QString& path, int maxWidth, const TextWidth& textWidth) {
    if (textWidth(path) <= maxWidth) {
        return path;
    }
    const qsizetype last = path.lastIndexOf(kPathDelimiter);
    QString dir = path.left(last + 1);
    const QString name = path.mid(last + 1);
    while (textWidth(dir + name) > maxWidth && !dir.isEmpty()) {
        if (dir == kRootMarker) {
            dir = kMarker;
        } else {
            cutFirstDirectory(dir);
        }
    }
    return dir + name;
}

}  // namespace platform
