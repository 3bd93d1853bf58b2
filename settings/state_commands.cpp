// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/state_commands.h"

#include "files/directory_search.h"
#include "files/file_status.h"
#include "files/native_path.h"
#include "files/path_rules.h"
#include "files/photo_file_names.h"

#include <QSet>
#include <QUrl>

#include <algorithm>

namespace kobaru {
namespace {

// Calls `take` with each address of a text/uri-list, trimmed, until it
// answers true; comments and empty lines are skipped.
template <typename Take>
void forEachAddress(const QByteArray& uriList, Take take) {
    for (qsizetype start = 0; start < uriList.size();) {
        qsizetype end = uriList.indexOf('\n', start);
        if (end < 0) {
            end = uriList.size();
        }
        const QByteArray line = uriList.sliced(start, end - start).trimmed();
        start = end + 1;
        if (!line.isEmpty() && !line.startsWith('#') && take(line)) {
            return;
        }
    }
}

// The deepest folder that holds every one of `folders` (each without a
// trailing delimiter, or the root "/").
QString commonFolder(const QStringList& folders) {
    QStringList common = platform::StripTrailingDelimiter(folders.first()).split(u'/');
    const QString* previous = nullptr;
    for (const QString& folder : folders) {
        if (previous != nullptr && folder == *previous) {
            continue;  // a drop of many files of one folder: split once
        }
        previous = &folder;
        const QStringList parts = platform::StripTrailingDelimiter(folder).split(u'/');
        qsizetype same = 0;
        while (same < common.size() && same < parts.size() && common[same] == parts[same]) {
            ++same;
        }
        common.resize(same);
    }
    const QString joined = common.join(u'/');
    return joined.isEmpty() && folders.first().startsWith(u'/') ? QStringLiteral("/") : joined;
}

// `folder`'s path below `base` (which holds it), with a delimiter to follow.
QString pathBelow(const QString& folder, const QString& base) {
    const QString rest = platform::StripTrailingDelimiter(folder).mid(
        platform::StripTrailingDelimiter(base).size());
    return rest.startsWith(u'/') ? rest.mid(1) + u'/' : rest + u'/';
}

}  // namespace

void fillListed(ToolState& state, const QStringList& names) {
    state.files.clear();
    state.files.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        state.files.push_back({name, true, {}, {}});
    }
}

QStringList inListOrder(QStringList names) {
    platform::sortFileList(names);
    return names;
}

void tickAll(ToolState& state, bool ticked) {
    for (FileEntry& entry : state.files) {
        entry.ticked = ticked;
    }
}

bool anyTicked(const ToolState& state) {
    return std::any_of(state.files.begin(), state.files.end(),
                       [](const FileEntry& entry) { return entry.ticked; });
}

void applyFolderLink(ToolState& state) {
    if (state.folderLink) {
        state.saveFolder = state.loadFolder;
    }
}

bool folderRuleHolds(const ToolState& state) {
    return !state.files.empty() && platform::FolderCheck(state.loadFolder) &&
           platform::FolderCheck(state.saveFolder);
}

ListedPaths listPaths(const QStringList& paths, bool tree, const QString& skippedFolder) {
    ListedPaths listed;
    if (paths.isEmpty()) {
        return listed;
    }
    QSet<QString> seen;
    QStringList folders;
    auto add = [&](const QString& folder, const QString& name) {
        if (!seen.contains(folder + u'/' + name)) {
            seen.insert(folder + u'/' + name);
            listed.entries.push_back({name, true, folder, {}});
        }
    };
    for (const QString& path : paths) {
        if (platform::isFolder(path)) {
            const QString folder = platform::StripTrailingDelimiter(path).isEmpty()
                                       ? QStringLiteral("/")
                                       : platform::StripTrailingDelimiter(path);
            const QString searched = platform::withTrailingDelimiter(folder);
            const QStringList names =
                tree ? platform::listPhotoTree(searched, skippedFolder, &listed.unreadable)
                     : platform::listPhotoFolder(searched, &listed.unreadable);
            for (const QString& name : names) {
                add(folder, name);
            }
            folders.append(folder);
        } else if (platform::isPhotoFileName(platform::fileNamePart(path))) {
            const QString folder = platform::folderPart(path);
            add(folder, platform::fileNamePart(path));
            folders.append(folder);
        } else {
            listed.notPhotos.append(path);
        }
    }
    if (folders.isEmpty()) {
        listed.loadFolder = platform::folderPart(paths.first());
        return listed;
    }
    listed.loadFolder = commonFolder(folders);
    listed.severalFolders =
        std::any_of(folders.begin(), folders.end(),
                    [&](const QString& folder) { return folder != folders.first(); });
    if (!listed.severalFolders && paths.size() == 1) {
        return listed;  // one folder's listing, in its own order
    }
    for (FileEntry& entry : listed.entries) {
        if (entry.folder != listed.loadFolder) {
            entry.shown = pathBelow(entry.folder, listed.loadFolder) + entry.name;
        }
    }
    std::stable_sort(listed.entries.begin(), listed.entries.end(),
                     [](const FileEntry& a, const FileEntry& b) {
                         return platform::fileListLess(a.shown.isEmpty() ? a.name : a.shown,
                                                       b.shown.isEmpty() ? b.name : b.shown);
                     });
    return listed;
}

QStringList localPathsOfUriList(const QByteArray& uriList, QStringList* others) {
    QStringList paths;
    forEachAddress(uriList, [&](const QByteArray& address) {
        const QUrl url = QUrl::fromEncoded(address);
        if (url.isLocalFile()) {
            paths.append(platform::pathFromFileUrl(url));
        } else if (others != nullptr) {
            others->append(QString::fromUtf8(address));
        }
        return false;
    });
    return paths;
}

bool namesLocalFiles(const QByteArray& uriList) {
    bool found = false;
    forEachAddress(uriList, [&](const QByteArray& address) {
        found = address.first(std::min<qsizetype>(address.size(), 5)).toLower() == "file:";
        return found;
    });
    return found;
}

// "." and empty parts are left out; ".." takes the part before it away
// unless that part is a symbolic link, through which ".." need not lead
// back to the folder before it.
QStringList absolutePaths(const QStringList& paths, const QString& currentFolder) {
    QStringList absolute;
    absolute.reserve(paths.size());
    for (const QString& path : paths) {
        if (path.isEmpty()) {
            continue;
        }
        const QString whole = path.startsWith(u'/') ? path : platform::joinPath(currentFolder, path);
        QStringList parts;
        for (const QString& part : whole.split(u'/', Qt::SkipEmptyParts)) {
            if (part == QLatin1String(".")) {
                continue;
            }
            if (part == QLatin1String("..")) {
                if (parts.isEmpty()) {
                    continue;  // the root's parent is the root
                }
                if (parts.last() != part && !platform::isSymbolicLink(u'/' + parts.join(u'/'))) {
                    parts.removeLast();
                    continue;
                }
            }
            parts.append(part);
        }
        absolute.append(u'/' + parts.join(u'/'));
    }
    return absolute;
}

QString entryPath(const ToolState& state, const FileEntry& entry) {
    return platform::joinPath(entry.folder.isEmpty() ? state.loadFolder : entry.folder,
                              entry.name);
}

void takeDetailSettings(ToolState& state, const ToolState& fromDialog) {
    state.options.SizePos = fromDialog.options.SizePos;
    state.sizeText = fromDialog.sizeText;
    state.sizesAside = fromDialog.sizesAside;
    state.options.Sharp = fromDialog.options.Sharp;
    state.options.Quality = fromDialog.options.Quality;
    state.options.Progressive = fromDialog.options.Progressive;
    state.options.BoxHeight = fromDialog.options.BoxHeight;
    state.options.MaxFileSize = fromDialog.options.MaxFileSize;
}

}  // namespace kobaru
