// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/tool_state.h"

#include <QStringList>

namespace kobaru {

// What the main window's commands do to the tool's state, without widgets:
// the window calls these and then shows the state.

// `names` in the list's order: letter case ignored, equal names in the order
// given. Sorting 100,000 names takes most of a second, so the window does it
// off the interface thread.
QStringList inListOrder(QStringList names);
// The list becomes `names`, already in the list's order, every entry ticked.
void fillListed(ToolState& state, const QStringList& names);

void tickAll(ToolState& state, bool ticked);
bool anyTicked(const ToolState& state);

// With the folder link on, the save folder follows the load folder.
void applyFolderLink(ToolState& state);
// The convert command and the list buttons are offered: the list has
// entries and both folders name folders.
bool folderRuleHolds(const ToolState& state);

// What a drop, the command line or the file dialog gives the list: every
// path in turn, a folder with its photos (with `tree` its whole tree, the
// tree of `skippedFolder` left out), a file by itself when its name is a
// photo's. Each entry is read from its own folder.
struct ListedPaths {
    // The deepest folder every entry lies in or below; the first path's
    // folder when nothing was listed.
    QString loadFolder;
    bool severalFolders = false;  // the entries come from more than one folder
    std::vector<FileEntry> entries;  // in the list's order, every one ticked
    QStringList unreadable;  // folders that could not be read, wholly or in part
    QStringList notPhotos;   // files given that are no photos by their names
    QStringList notFiles;    // a drop's addresses that name no local file
};
// One folder alone keeps its listing's order; several paths are put in the
// list's order by the paths the list shows. A file given twice is listed once.
ListedPaths listPaths(const QStringList& paths, bool tree, const QString& skippedFolder);

// The local files a drop names, in their order: the "file:" addresses of its
// text/uri-list, one a line (others left out). Reading 100,000 addresses
// takes a while, so the window does it off the interface thread;
// `namesLocalFiles` only looks whether there are any. The other addresses
// go to `others`, as they stand.
QStringList localPathsOfUriList(const QByteArray& uriList, QStringList* others = nullptr);
bool namesLocalFiles(const QByteArray& uriList);
// The command line's paths, each relative one taken from `currentFolder`.
QStringList absolutePaths(const QStringList& paths, const QString& currentFolder);

// The path an entry is read from.
QString entryPath(const ToolState& state, const FileEntry& entry);

// The detail dialog's result: the options it shows and changes (those of
// the table with `inDetailDialog`: the side, the size and the box's height,
// the sharpness, the quality, progressive output and the file-size limit).
void takeDetailSettings(ToolState& state, const ToolState& fromDialog);

}  // namespace kobaru
