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

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

namespace kobaru {

namespace {

QString shownPaths(const QStringList& paths) {
    QStringList shown;
    for (const QString& path : paths) {
        shown.append(platform::displayPath(path));
    }
    return shown.join(u'\n');
}

// What the list does not hold of what it was given: the folders it could
// not read and the files that are no photos. Empty when it holds it all.
QString leftOutText(const ListedPaths& listed) {
    QStringList parts;
    if (!listed.unreadable.isEmpty()) {
        parts.append(QStringLiteral("次のフォルダを読めませんでした（一覧に含まれていません）\n") +
                     shownPaths(listed.unreadable));
    }
    if (!listed.notPhotos.isEmpty()) {
        parts.append(QStringLiteral("次のファイルは画像ファイルではないため、一覧に含めませんでした\n") +
                     shownPaths(listed.notPhotos));
    }
    if (!listed.notFiles.isEmpty()) {
        parts.append(
            QStringLiteral("次の項目はこのコンピューターのファイルではないため、一覧に含めませんでした\n") +
            listed.notFiles.join(u'\n'));
    }
    return parts.join(QStringLiteral("\n\n"));
}

// After the load folder when the entries come from several folders below it.
const QString kSeveralFolders = QStringLiteral(" 以下の複数のフォルダ");

}  // namespace

QString TMainForm::shortenForDisplay(const QString& path, const QLabel* display) const {
    return shortenedPath(path, display->width(), font());
}

void TMainForm::showLoadFolder() {
    const QString folder = platform::displayPath(toolState.loadFolder);
    loadFolderLabel->setToolTip(folder);
    if (!listFromSeveralFolders) {
        loadFolderLabel->setText(shortenForDisplay(folder, loadFolderLabel));
        return;
    }
    const int width = loadFolderLabel->width() - fontMetrics().horizontalAdvance(kSeveralFolders);
    loadFolderLabel->setText(shortenedPath(folder, std::max(width, 0), font()) + kSeveralFolders);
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
// addresses, listing folder trees (thousands of folders take seconds) and
// sorting loose names (100,000 take most of a second). The list is empty
// and its buttons off meanwhile; then the load folder becomes the one the
// filling names, shown and linked, with every entry ticked. A newer filling
// replaces one still in work, which changes nothing.
void TMainForm::fillInBackground(PathsToList paths) {
    listedPaths = paths;
    // The old entries go in the background too: freeing 100,000 of them
    // took a pause the window could be seen to make.
    auto old = std::make_shared<std::vector<FileEntry>>();
    showFiles([&old](ToolState& state) { old->swap(state.files); });
    listFromSeveralFolders = false;
    applyFolderRule();
    listingTask->start<ListedPaths>(
        Qt::BusyCursor,
        [paths = std::move(paths), tree = toolState.includeSubFolders, link = toolState.folderLink,
         saveFolder = toolState.saveFolder, old = std::move(old)](const StopFlag&) {
            old->clear();
            // The save folder's tree is never a source: its earlier outputs
            // would be converted again on every later run. (With the link on
            // it is the load folder, which holds every listed folder.)
            QStringList notFiles;
            const QStringList given = paths(&notFiles);
            ListedPaths listed = listPaths(given, tree, link ? QString() : saveFolder);
            listed.notFiles = std::move(notFiles);
            return listed;
        },
        [this](ListedPaths& listed) {
            toolState.loadFolder = listed.loadFolder;
            listFromSeveralFolders = listed.severalFolders;
            showFiles([&](ToolState& state) { state.files = std::move(listed.entries); });
            showLoadFolder();
            applyLink();
            applyFolderRule();
            if (const QString text = leftOutText(listed); !text.isEmpty()) {
                showErrorBox(this, text);
            }
        },
        [this](const QString& text) { showErrorBox(this, text); });
}

void TMainForm::listLoadFolder() {
    fillInBackground([folder = toolState.loadFolder](QStringList*) { return QStringList{folder}; });
}

bool TMainForm::listingInWork() const {
    return listingTask->awaited();
}

// A relative path is taken from the folder the program was started in.
void TMainForm::takeArguments(const QStringList& arguments) {
    if (!arguments.isEmpty()) {
        const QStringList paths = absolutePaths(arguments, QDir::currentPath());
        fillInBackground([paths](QStringList*) { return paths; });
    }
}

void TMainForm::dropPaths(const QStringList& paths) {
    fillInBackground([paths](QStringList*) { return paths; });
}

void TMainForm::dropAddresses(const QByteArray& uriList) {
    fillInBackground([uriList](QStringList* notFiles) {
        return localPathsOfUriList(uriList, notFiles);
    });
}

void TMainForm::openFiles() {
    const QStringList chosen = choosePictureFiles(this, toolState.loadFolder);
    if (!chosen.isEmpty()) {
        fillInBackground([chosen](QStringList*) { return chosen; });
    }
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

// Fills the list again as it was last filled, the folders among its paths
// with or without their sub-folders; before any filling, the load folder is
// listed, unless it names no folder.
void TMainForm::subFoldersClick() {
    if (listedPaths) {
        fillInBackground(listedPaths);
    } else if (platform::FolderCheck(toolState.loadFolder)) {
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
    return entryPath(toolState, toolState.files[static_cast<std::size_t>(row)]);
}

}  // namespace kobaru
