// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run/batch_run.h"
#include "core/base/conversion_error.h"
#include "core/base/conversion_settings.h"

#include <QString>

#include <optional>
#include <vector>

namespace kobaru {

// One entry of the file list: its name (as the file system spells it, see
// files/native_path.h) inside the folder it is read from, or its path below
// that folder for a listed tree ("2024/春/IMG_0001.jpg", written to the same
// place below the save folder); whether it is ticked for the next run; the
// folder it is read from (empty: the load folder); and, when that is not the
// load folder, its path from there as the list shows it.
struct FileEntry {
    QString name;
    bool ticked = true;
    QString folder;
    QString shown;

    friend bool operator==(const FileEntry&, const FileEntry&) = default;
};

// What the size field held under each kind of side when the user last left
// that kind for another: the four sides share their pixels, "枠内" has its
// box's width, "倍率" its percent. Empty for a kind not left yet. Only the
// shown size is stored; these last while the program runs.
struct SizesAside {
    QString pixels;
    QString box;
    QString percent;

    friend bool operator==(const SizesAside&, const SizesAside&) = default;
};

// Everything the tool's windows show and the user sets, without widgets:
// the main window owns one, a dialog works on a copy and hands it back when
// accepted. It is stored by settings.h and becomes a conversion's options by
// conversionOf(); the initial values are what a first start shows.
struct ToolState {
    // The conversion's options. The size is kept as its field's text
    // (`sizeText`): a text that is no number is only an error once a
    // conversion starts, so `options.Size` is not used here.
    ConversionSettings options;
    QString sizeText = QStringLiteral("160");
    // The sizes of the other kinds of side (settings/size_fields.h).
    SizesAside sizesAside;

    // The folders, as held (with or without a trailing delimiter).
    QString loadFolder;
    QString saveFolder;
    bool folderLink = false;         // the save folder follows the load folder
    bool includeSubFolders = false;  // listing a folder lists its tree

    // The file list, in the list's order.
    std::vector<FileEntry> files;

    // The window's own options.
    bool preview = false;
    // What a run does with an existing output file before any answer.
    ExistingFilePolicy existingFiles = ExistingFilePolicy::Ask;
    int top = 144;  // the main window's outer frame, screen pixels
    int left = 428;

    friend bool operator==(const ToolState&, const ToolState&) = default;
};

// The options of a conversion with the state's choices: the size read from
// its text (a percent under "倍率", the box's width under "枠内", whose height
// is `options.BoxHeight`); a text that holds no integer, or a percent outside
// 1-100, gives the error that the run (or the sample) reports instead of
// converting.
struct StateConversion {
    ConversionSettings settings;
    std::optional<Failure> sizeError;
};
StateConversion conversionOf(const ToolState& state);

}  // namespace kobaru
