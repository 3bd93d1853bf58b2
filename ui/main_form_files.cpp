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

// What a filling in the background found: the load folder it names, the
// names in the list's order, and the folders a listing could not read.
struct TMainForm::Listing {
    QString loadFolder;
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

// Every filling of the list runs off the interface thread: reading a drop's
// addresses, listing a folder tree (thousands of folders take seconds) and
// sorting loose names (100,000 take most of a second). The list is empty
// and its buttons off meanwhile; then the load folder becomes the one the
// filling names, shown and linked, with every entry ticked. A newer filling
// replaces one still in work, which changes nothing.
void TMainForm::fillInBackground(std::function<PathsFilling()> filling) {
    showFiles([](ToolState& state) { state.files.clear(); });
    applyFolderRule();
    listingTask->start<Listing>(
        Qt::BusyCursor,
        [filling = std::move(filling), tree = toolState.includeSubFolders,
         link = toolState.folderLink, saveFolder = toolState.saveFolder](const StopFlag&) {
            const PathsFilling found = filling();
            Listing listing{found.loadFolder, {}, {}};
            if (!found.listFolder) {
                listing.names = inListOrder(found.names);
                return listing;
            }
            const QString folder =
                platform::StripTrailingDelimiter(found.loadFolder) + platform::kPathDelimiter;
            // The save folder's tree (the load folder's, with the link on)
            // is never a source: its earlier outputs would be converted
            // again on every later run.
            const QString skipped = link ? found.loadFolder : saveFolder;
            listing.names = tree ? platform::listPhotoTree(folder, skipped, &listing.unreadable)
                                 : platform::listPhotoFolder(folder, &listing.unreadable);
            return listing;
        },
        [this](Listing& listing) {
            toolState.loadFolder = listing.loadFolder;
            showFiles([&](ToolState& state) { fillListed(state, listing.names); });
            showLoadFolder();
            applyLink();
            applyFolderRule();
            if (!listing.unreadable.isEmpty()) {
                showErrorBox(this, unreadableFoldersText(listing.unreadable));
            }
        },
        [this](const QString& text) { showErrorBox(this, text); });
}

void TMainForm::listLoadFolder() {
    fillInBackground([folder = toolState.loadFolder] { return PathsFilling{folder, true, {}}; });
}

bool TMainForm::listingInWork() const {
    return listingTask->awaited();
}

void TMainForm::takeArguments(const QStringList& arguments) {
    if (!arguments.isEmpty()) {
        fillInBackground([arguments] { return fillingOfArguments(arguments); });
    }
}

void TMainForm::dropPaths(const QStringList& paths) {
    fillInBackground([paths] { return fillingOfDrop(paths); });
}

void TMainForm::dropAddresses(const QByteArray& uriList) {
    fillInBackground([uriList] { return fillingOfDrop(localPathsOfUriList(uriList)); });
}

void TMainForm::openFiles() {
    const QStringList chosen = choosePictureFiles(this, toolState.loadFolder);
    if (chosen.isEmpty()) {
        return;
    }
    fillInBackground([chosen] {
        PathsFilling filling{platform::folderPart(chosen.first()), false, {}};
        for (const QString& path : chosen) {
            filling.names.append(platform::fileNamePart(path));
        }
        return filling;
    });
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
