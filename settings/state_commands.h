// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/tool_state.h"

#include <QStringList>

namespace kobaru {

// What the main window's commands do to the tool's state, without widgets:
// the window calls these and then shows the state.

// The list becomes `names`, sorted once into the list's order (letter case
// ignored, equal names in the order given), every entry ticked.
void fillSorted(ToolState& state, QStringList names);
// The list becomes a listing already in the list's order, every entry ticked.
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
// the list and the load folder becomes a path's folder.
struct PathsFilling {
    QString loadFolder;
    bool listFolder = false;
    QStringList names;
};
// A drop: the first path names the load folder.
PathsFilling fillingOfDrop(const QStringList& paths);
// The command line: every path names the load folder in turn, so the last
// one stays.
PathsFilling fillingOfArguments(const QStringList& arguments);
// Takes a filling that lists no folder: the load folder and the list.
void takeFilling(ToolState& state, const PathsFilling& filling);

// The detail dialog's result: what it shows and changes (the side, the
// size and the box's height, the sharpness, the quality, progressive output
// and the file-size limit).
void takeDetailSettings(ToolState& state, const ToolState& fromDialog);

}  // namespace kobaru
