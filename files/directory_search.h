// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The names (not paths) of the entries of `folder` whose names end with a
// photo extension (photo_file_names.h): the match ignores letter case and takes every kind of entry
// (files, folders, hidden entries), in the order the file system yields them.
// A folder that cannot be read gives what was read of it, and is added to
// `unreadable` (when given). Names that are not UTF-8 come with their bytes
// escaped (native_path.h).
QStringList searchPhotoEntries(const QString& folder, QStringList* unreadable = nullptr);

// The order of the tool's file list: ascending, ignoring letter case. Equal
// names keep the order in which they were added.
bool fileListLess(const QString& a, const QString& b);
void sortFileList(QStringList& names);

// A load folder listed as the tool lists it: searched, then sorted.
QStringList listPhotoFolder(const QString& folder, QStringList* unreadable = nullptr);

// A load folder listed with all its sub-folders, folder by folder, depth
// first: the folder's own pictures in the list's order, then each sub-folder
// (in the same order of their names) with everything below it. Names below
// the folder are paths relative to it ("2024/春/IMG_0001.jpg"). Only real
// folders are entered, never a hidden one (a name beginning with ".") nor a
// symbolic link to a folder, so no folder is listed twice and links cannot
// loop. A folder is never itself a picture here, even one called "x.jpg";
// every other entry is found as searchPhotoEntries finds it (links to files,
// hidden files). A folder that cannot be opened or read to its end (no
// permission, a path past the system's length limit) adds what was read of
// it; its path (`folder` and the names below it) is added to `unreadable`.
// The sub-folder that is `skippedFolder` (by identity, however it is named:
// the save folder inside the load folder) is not entered, so a run never
// takes its own earlier outputs as pictures.
QStringList listPhotoTree(const QString& folder, const QString& skippedFolder = {},
                         QStringList* unreadable = nullptr);

}  // namespace platform
