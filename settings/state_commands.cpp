// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/state_commands.h"

#include "files/directory_search.h"
#include "files/file_status.h"
#include "files/native_path.h"
#include "files/path_rules.h"
#include "files/photo_file_names.h"
#include "settings/conversion_options.h"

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
        // Trimming also removes the "\r" that text/uri-list puts before each "\n".
        const QByteArray line = uriList.sliced(start, end - start).trimmed();
        // For a last line without "\n" this gives size + 1, which ends the loop too.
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

// The copy goes one way and happens only when called, so it has to be called again after
// loadFolder or folderLink changes.
void applyFolderLink(ToolState& state) {
    if (state.folderLink) {
        state.saveFolder = state.loadFolder;
    }
}

bool folderRuleHolds(const ToolState& state) {
    // An empty list settles the answer before either folder is checked.
    return !state.files.empty() && platform::FolderCheck(state.loadFolder) &&
           platform::FolderCheck(state.saveFolder);
}

ListedPaths listPaths(const QStringList& paths, bool tree, const QString& skippedFolder) {
    ListedPaths listed;
    if (paths.isEmpty()) {
        return listed;
    }
    QStringList folders;
    auto add = [&](const QString& folder, const QString& name) {
        listed.entries.push_back({name, true, folder, {}});
    };
    // The folder of the files last taken: the entries of one folder share
    // one string, made once, so that 100,000 files cost no more than their
    // names.
    QString fileFolder;
    for (const QString& path : paths) {
        const QString name = platform::fileNamePart(path);
        // A photo's name is taken as a file without asking the disk (a
        // drop of 100,000 files, one look each, took twice as long); a
        // folder named like a photo is then refused by the run, by name.
        const bool photoName = platform::isPhotoFileName(name);
        if (!photoName && platform::isFolder(path)) {
            const QString folder = platform::StripTrailingDelimiter(path).isEmpty()
                                       ? QStringLiteral("/")
                                       : platform::StripTrailingDelimiter(path);
            const QString searched = platform::withTrailingDelimiter(folder);
            const QStringList names =
                tree ? platform::listPhotoTree(searched, skippedFolder, &listed.unreadable)
                     : platform::listPhotoFolder(searched, &listed.unreadable);
            for (const QString& listedName : names) {
                add(folder, listedName);
            }
            folders.append(folder);
        } else if (photoName) {
            const qsizetype end = path.size() - name.size();
            if (QStringView(path).first(end > 1 ? end - 1 : end) != fileFolder) {
                fileFolder = platform::folderPart(path);
                folders.append(fileFolder);
            }
            add(fileFolder, name);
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
    const auto shownText = [](const FileEntry& entry) -> const QString& {
        return entry.shown.isEmpty() ? entry.name : entry.shown;
    };
    std::vector<FileEntry>& entries = listed.entries;
    std::stable_sort(entries.begin(), entries.end(), [&](const FileEntry& a, const FileEntry& b) {
        return platform::fileListLess(shownText(a), shownText(b));
    });
    // A file given twice, or with its folder, is listed once: its repeats lie
    // among the entries the list's order takes as equal to it.
    std::size_t kept = 0;
    std::size_t runStart = 0;
    for (FileEntry& entry : entries) {
        if (kept > 0 && platform::fileListLess(shownText(entries[kept - 1]), shownText(entry))) {
            runStart = kept;
        }
        const bool repeat =
            std::any_of(entries.begin() + static_cast<std::ptrdiff_t>(runStart),
                        entries.begin() + static_cast<std::ptrdiff_t>(kept),
                        [&](const FileEntry& k) { return k.folder == entry.folder && k.name == entry.name; });
        if (!repeat) {
            if (&entries[kept] != &entry) {
                entries[kept] = std::move(entry);
            }
            ++kept;
        }
    }
    entries.resize(kept);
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
        // first() must not be asked for more bytes than there are, hence the minimum: "a:b" is
        // compared whole. Lower case lets "FILE:" match.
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
    for (const ConversionOption& option : conversionOptions()) {
        if (!option.inDetailDialog) {
            continue;
        }
        if (option.stored == StoredForm::SizeText) {
            state.sizeText = fromDialog.sizeText;
        } else if (option.text != nullptr) {
            state.options.*option.text = fromDialog.options.*option.text;
        } else {
            option.set(state.options, option.get(fromDialog.options));
        }
    }
    state.sizesAside = fromDialog.sizesAside;
}

}  // namespace kobaru
