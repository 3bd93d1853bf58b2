// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uninstaller/log_sink.h"

#include <QString>

namespace qbuninst {

// Deletes one installed file, read-only or not. Beside a help file (".hlp")
// the files the help viewer made (".gid", ".fts"), beside a program file
// (".exe", ".com") its side files (".pif", ".ini", ".dat") are deleted
// first, each with its own details line. True when the named file itself
// was deleted.
bool DeleteInstalledFile(const QString& path, LogSink& log);

// Removes a folder when it is empty.
bool removeEmptyFolder(const QString& path);

}  // namespace qbuninst
