// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/file_list.h"
#include "core/batch_run.h"
#include "core/conversion_settings.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kobaru::cli {

enum class OverwritePolicy { Ask, All, None };

struct BatchArguments {
    QString saveFolder;
    ConversionSettings options;
    std::optional<OverwritePolicy> overwrite;  // unset: ask on a terminal, else none
    int jobs = 1;  // parseBatchArguments sets it to the processor count unless given
    QStringList sources;     // files and folders, as given
    bool recursive = false;  // folders given with their sub-folders
    // --files-from: a file listing more sources ("-": standard input), with
    // its entries ended by a line break or, with -0, by a NUL byte.
    std::optional<QString> filesFrom;
    ListSeparator listSeparator = ListSeparator::Newline;
    bool verbose = false;  // -v: name the files left as they were, too
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program name. On a usage error returns
// nothing and sets `error` to a message for the user.
std::optional<BatchArguments> parseBatchArguments(const QStringList& arguments, QString& error);

// The list items of the sources: a folder gives its "*.jpg" entries as the
// tool lists its load folder (with `recursive`, see listSourceFolder), a file
// is an item of its own folder. A tree never holds `saveFolder`'s. Folders
// that cannot be read (wholly or in part) are added to `unreadable`.
std::vector<BatchItem> listSources(const QStringList& sources, bool recursive,
                                   const QString& saveFolder, QStringList* unreadable);

QString usageText();

// "kobaru-batch <version>", the answer to --version.
QString versionText();

}  // namespace kobaru::cli
