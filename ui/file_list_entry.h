#pragma once

#include <QString>

class QListWidgetItem;

namespace kobaru {

// An entry of the main window's file list. It shows the file's name as the
// user reads it and keeps the name as the file system spells it: a name that
// is not UTF-8 holds escaped bytes (platform/native_path.h), which are shown
// as "�" but open, convert and name the output as the real file.
QListWidgetItem* newFileListEntry(const QString& name);

// The name the entry was made from.
QString fileListEntryName(const QListWidgetItem* entry);

}  // namespace kobaru
