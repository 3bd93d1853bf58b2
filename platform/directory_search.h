#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The names (not paths) of the entries of `folder` that the search pattern
// "*.jpg" finds: the match ignores letter case and takes every kind of entry
// (files, folders, hidden entries), in the order the file system yields them.
// A folder that cannot be read gives an empty list. Names that are not UTF-8
// come with their bytes escaped (native_path.h).
QStringList searchJpegEntries(const QString& folder);

// The order of the tool's file list: ascending, ignoring letter case. Equal
// names keep the order in which they were added.
bool fileListLess(const QString& a, const QString& b);
void sortFileList(QStringList& names);

// A load folder listed as the tool lists it: searched, then sorted.
QStringList listJpegFolder(const QString& folder);

}  // namespace platform
