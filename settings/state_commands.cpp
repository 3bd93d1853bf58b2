// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/state_commands.h"

#include "files/directory_search.h"
#include "files/file_status.h"
#include "files/native_path.h"
#include "files/path_rules.h"
#include "files/photo_file_names.h"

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

PathsFilling fillingOf(const QStringList& paths, bool lastNamesTheFolder) {
    PathsFilling filling;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        if (i == 0 && platform::isFolder(path)) {
            return {path, true, {}};
        }
        if (i == 0 || lastNamesTheFolder) {
            filling.loadFolder = platform::folderPart(path);
        }
        if (platform::isPhotoFileName(path)) {
            filling.names.append(platform::fileNamePart(path));
        }
    }
    return filling;
}

}  // namespace

void fillListed(ToolState& state, const QStringList& names) {
    state.files.clear();
    state.files.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        state.files.push_back({name, true});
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

PathsFilling fillingOfDrop(const QStringList& paths) {
    return fillingOf(paths, false);
}

QStringList localPathsOfUriList(const QByteArray& uriList) {
    QStringList paths;
    forEachAddress(uriList, [&](const QByteArray& address) {
        const QUrl url = QUrl::fromEncoded(address);
        if (url.isLocalFile()) {
            paths.append(platform::pathFromFileUrl(url));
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

PathsFilling fillingOfArguments(const QStringList& arguments) {
    return fillingOf(arguments, true);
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
