// SPDX-License-Identifier: GPL-3.0-or-later
// The file list and the two folders: how the list is filled, the folder
// displays, the folder link, the tick marks and the list buttons.
#include "ui/main_form.h"

#include "files/directory_search.h"
#include "files/file_status.h"
#include "files/native_path.h"
#include "files/path_rules.h"
#include "settings/state_commands.h"
#include "ui/file_list_model.h"
#include "ui/latest_task.h"
#include "ui/message_box.h"
#include "ui/path_display.h"
#include "ui/picture_file_dialog.h"
#include "ui/save_form.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

namespace kobaru {

namespace {

// The list is not the whole folder: the user is told which folders it lacks.
QString unreadableFoldersText(const QStringList& folders) {
    QStringList shown;
    for (const QString& folder : folders) {
        shown.append(platform::displayPath(folder));
    }
    return QStringLiteral("次のフォルダを読めませんでした（一覧に含まれていません）\n") +
           shown.join(u'\n');
}

}  // namespace

// What a filling in the background found: the names in the list's order,
// and the folders a listing could not read.
struct TMainForm::Listing {
    QStringList names;
    QStringList unreadable;
};

QString TMainForm::shortenForDisplay(const QString& path, const QLabel* display) const {
    return shortenedPath(path, display->width(), font());
}

void TMainForm::showLoadFolder() {
    loadFolderLabel->setText(
        shortenForDisplay(platform::displayPath(toolState.loadFolder), loadFolderLabel));
}

void TMainForm::showSaveFolder() {
    saveFolderLabel->setText(
        shortenForDisplay(platform::displayPath(toolState.saveFolder), saveFolderLabel));
}

template <typename Change>
void TMainForm::showFiles(Change change) {
    previewImage->hide();
    fileListModel->beginReplace();
    change(toolState);
    fileListModel->endReplace();
}

void TMainForm::applyLink() {
    applyFolderLink(toolState);
    showSaveFolder();
}

void TMainForm::applyFolderRule() {
    const bool enabled = folderRuleHolds(toolState);
    convertButton->setEnabled(enabled);
    tickAllButton->setEnabled(enabled);
    untickAllButton->setEnabled(enabled);
}

// The list fills off the interface thread (a tree of thousands of folders
// takes seconds to list, 100,000 names most of a second to sort): the list
// is empty meanwhile, and a newer filling replaces one still in work.
void TMainForm::fillInBackground(std::function<Listing()> work) {
    showFiles([](ToolState& state) { state.files.clear(); });
    applyFolderRule();
    listingTask->start<Listing>(
        Qt::BusyCursor, [work = std::move(work)](const StopFlag&) { return work(); },
        [this](Listing& listing) {
            showFiles([&](ToolState& state) { fillListed(state, listing.names); });
            applyFolderRule();
            if (!listing.unreadable.isEmpty()) {
                showErrorBox(this, unreadableFoldersText(listing.unreadable));
            }
        },
        [this](const QString& text) { showErrorBox(this, text); });
}

void TMainForm::listLoadFolder() {
    const QString folder =
        platform::StripTrailingDelimiter(toolState.loadFolder) + platform::kPathDelimiter;
    fillInBackground([folder, tree = toolState.includeSubFolders,
                      saveFolder = toolState.saveFolder] {
        // The save folder's tree is never a source: its earlier outputs
        // would be converted again on every later run.
        Listing listing;
        listing.names = tree ? platform::listJpegTree(folder, saveFolder, &listing.unreadable)
                             : platform::listJpegFolder(folder, &listing.unreadable);
        return listing;
    });
}

// Names dropped, given on the command line or chosen in the file dialog.
void TMainForm::fillWithNames(const QStringList& names) {
    fillInBackground([names] { return Listing{inListOrder(names), {}}; });
}

bool TMainForm::listingInWork() const {
    return listingTask->awaited();
}

// After the command line, the file dialog or a drop started filling the
// list: the load folder shown and linked, the buttons re-evaluated.
void TMainForm::finishFilling() {
    showLoadFolder();
    applyLink();
    applyFolderRule();
}

void TMainForm::fillFrom(const PathsFilling& filling) {
    toolState.loadFolder = filling.loadFolder;
    if (filling.listFolder) {
        listLoadFolder();
    } else {
        fillWithNames(filling.names);
    }
    finishFilling();
}

void TMainForm::takeArguments(const QStringList& arguments) {
    if (!arguments.isEmpty()) {
        fillFrom(fillingOfArguments(arguments));
    }
}

void TMainForm::dropPaths(const QStringList& paths) {
    fillFrom(fillingOfDrop(paths));
}

void TMainForm::openFiles() {
    const QStringList chosen = choosePictureFiles(this, toolState.loadFolder);
    if (chosen.isEmpty()) {
        return;
    }
    QStringList names;
    for (const QString& path : chosen) {
        names.append(platform::fileNamePart(path));
    }
    toolState.loadFolder = platform::folderPart(chosen.first());
    fillWithNames(names);
    finishFilling();
}

// Shows the folder dialog at `current`; the folder the user chose.
std::optional<QString> TMainForm::chooseFolder(const QString& caption, const QString& prompt,
                                               const QString& current) {
    return folderDialog->chooseFolder(caption, prompt, current);
}

void TMainForm::chooseLoadFolder() {
    const std::optional<QString> chosen =
        chooseFolder(QStringLiteral("読込フォルダの選択"),
                     QStringLiteral("読込フォルダを選択してください。"), toolState.loadFolder);
    if (!chosen) {
        return;
    }
    toolState.loadFolder = *chosen;
    showLoadFolder();
    applyLink();
    listLoadFolder();
}

void TMainForm::chooseSaveFolder() {
    const std::optional<QString> chosen =
        chooseFolder(QStringLiteral("保存フォルダの選択"),
                     QStringLiteral("保存フォルダを選択してください。"), toolState.saveFolder);
    if (!chosen) {
        return;
    }
    toolState.saveFolder = *chosen;
    showSaveFolder();
}

void TMainForm::folderLinkClick() {
    toolState.folderLink = folderLinkButton->isChecked();
    applyLink();
    tickAllButton->setEnabled(folderRuleHolds(toolState));
    untickAllButton->setEnabled(folderRuleHolds(toolState));
}

void TMainForm::folderLinkActionClick() {
    folderLinkButton->setChecked(!folderLinkButton->isChecked());
    folderLinkClick();
}

// Lists the load folder again, with or without its sub-folders. A load
// folder that names no folder (the empty one of a bare file name given on
// the command line, say) leaves the list as it is.
void TMainForm::subFoldersClick() {
    if (platform::FolderCheck(toolState.loadFolder)) {
        listLoadFolder();
    }
}

void TMainForm::ticksChanged() {
    convertButton->setEnabled(anyTicked(toolState));
}

void TMainForm::tickAllClick() {
    tickAll(toolState, true);
    fileListModel->ticksChanged();
    convertButton->setEnabled(true);
    fileList->setFocus();
}

void TMainForm::untickAllClick() {
    tickAll(toolState, false);
    fileListModel->ticksChanged();
    convertButton->setEnabled(false);
    fileList->setFocus();
}

// Delete unticks and Insert ticks the current entry; other keys are the
// list's own.
bool TMainForm::fileListKey(int key) {
    const int row = selectedRow();
    if (row < 0 || (key != Qt::Key_Delete && key != Qt::Key_Insert)) {
        return false;
    }
    toolState.files[static_cast<std::size_t>(row)].ticked = key == Qt::Key_Insert;
    fileListModel->ticksChanged();
    ticksChanged();
    return true;
}

int TMainForm::selectedRow() const {
    const QModelIndexList selected = fileList->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// The selected entry's path, or an empty one.
QString TMainForm::selectedPath() const {
    const int row = selectedRow();
    if (row < 0) {
        return {};
    }
    return platform::StripTrailingDelimiter(toolState.loadFolder) + platform::kPathDelimiter +
           toolState.files[static_cast<std::size_t>(row)].name;
}

}  // namespace kobaru
