// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/file_list.h"
#include "core/run/batch_run.h"
#include "core/base/conversion_settings.h"
#include "settings/conversion_options.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace kobaru::cli {

enum class OverwritePolicy { Ask, All, None };

// The size options given on the command line. They make one of three
// choices: a side and its pixels (--side and --size, each optional), a box
// (--fit) or a percent (--scale); the choice replaces the starting one
// (a preset's) whole.
struct SizeChoice {
    std::optional<SizeMode> side;
    std::optional<int> size;
    std::optional<std::pair<int, int>> box;
    std::optional<int> percent;
    QStringList given;  // the first option of each choice, in the order given
};

// The conversion options the command line gives, read once and applied on
// top of any start: the defaults, or a preset's.
struct GivenOptions {
    struct Value {
        const ConversionOption* option;
        int number;    // a number, a choice's value, 1 for a switch
        QString text;  // the suffix
    };
    std::vector<Value> values;  // in the order given: a later one wins
    SizeChoice size;

    ConversionSettings appliedTo(ConversionSettings start) const;
};

struct BatchArguments {
    QString saveFolder;
    ConversionSettings options;  // `given` applied to the start options
    GivenOptions given;
    std::optional<OverwritePolicy> overwrite;  // unset: ask on a terminal, else none
    int jobs = 1;  // parseBatchArguments sets it to the processor count unless given
    QStringList sources;     // files and folders, as given
    bool recursive = false;  // folders given with their sub-folders
    // --files-from: a file listing more sources ("-": standard input), with
    // its entries ended by a line break or, with -0, by a NUL byte.
    std::optional<QString> filesFrom;
    ListSeparator listSeparator = ListSeparator::Newline;
    bool verbose = false;  // -v: name the files left as they were, too
    // --replace-sources: an output that is one of the run's own sources is
    // replaced like any existing file; without it a source is never replaced
    // by the overwrite policy alone.
    bool replaceSources = false;
    // --preset: the stored options the other options apply on top of.
    std::optional<QString> preset;
    // --save-preset: the options given are stored under this name; without
    // a save folder or sources nothing is converted.
    std::optional<QString> savePreset;
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program name, the options on top of
// `startOptions` (the defaults, or a preset's). On a usage error returns
// nothing and sets `error` to a message for the user.
std::optional<BatchArguments> parseBatchArguments(const QStringList& arguments, QString& error,
                                                  const ConversionSettings& startOptions = {});

// A --max-file-size value in bytes: a number, with K or M for 1024 or
// 1024 x 1024 and KB or MB for 1000 or 1000 x 1000 (any letter case); 0 is
// no limit. Nothing when the text is none of these or is 2 GiB or more.
std::optional<int> parseFileSize(const QString& text);

// The list items of the sources: a folder gives its photo entries as the
// tool lists its load folder (with `recursive`, see listSourceFolder), a file
// is an item of its own folder. A tree never holds `saveFolder`'s. Folders
// that cannot be read (wholly or in part) are added to `unreadable`.
std::vector<BatchItem> listSources(const QStringList& sources, bool recursive,
                                   const QString& saveFolder, QStringList* unreadable);

QString usageText();

// Every option's spellings, in the order --help lists them ("-o",
// "--output", "--side", …).
QStringList optionSpellings();

// "kobaru-batch <version>", the answer to --version.
QString versionText();

}  // namespace kobaru::cli
