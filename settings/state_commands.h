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

// What a drop or the command line asks for. With a folder first, that folder
// is listed (`listFolder`); otherwise the `.jpg` names among the paths fill
// the list (in the list's order) and the load folder becomes a path's folder.
struct PathsFilling {
    QString loadFolder;
    bool listFolder = false;
    QStringList names;
};
// A drop: the first path names the load folder.
PathsFilling fillingOfDrop(const QStringList& paths);
// The local files a drop names, in their order: the "file:" addresses of its
// text/uri-list, one a line (others left out). Reading 100,000 addresses
// takes a while, so the window does it off the interface thread;
// `namesLocalFiles` only looks whether there are any.
QStringList localPathsOfUriList(const QByteArray& uriList);
bool namesLocalFiles(const QByteArray& uriList);
// The command line: every path names the load folder in turn, so the last
// one stays.
PathsFilling fillingOfArguments(const QStringList& arguments);

// The detail dialog's result: what it shows and changes (the side, the
// size and the box's height, the sharpness, the quality, progressive output
// and the file-size limit).
void takeDetailSettings(ToolState& state, const ToolState& fromDialog);

}  // namespace kobaru
