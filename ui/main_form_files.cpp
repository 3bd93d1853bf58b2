// The file list and the two folders: how the list is filled, the folder
// displays, the folder link, the tick marks and the list buttons.
#include "ui/main_form.h"

#include "platform/directory_search.h"
#include "platform/file_status.h"
#include "platform/native_path.h"
#include "platform/path_rules.h"
#include "ui/file_list_entry.h"
#include "ui/message_box.h"
#include "ui/path_display.h"
#include "ui/picture_file_dialog.h"
#include "ui/save_form.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace kobaru {
namespace {

bool isJpgName(const QString& path) {
    return platform::extensionPart(path).toUpper() == QLatin1String(".JPG");
}

QListWidgetItem* newUntickedEntry(const QString& name) {
    QListWidgetItem* item = newFileListEntry(name);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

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

QString TMainForm::ShortenForDisplay(const QString& path, const QLabel* display) const {
    return shortenedPath(path, display->width(), font());
}

void TMainForm::showLoadFolder() {
    Panel3->setText(ShortenForDisplay(platform::displayPath(LoadFolder), Panel3));
}

void TMainForm::showSaveFolder() {
    Panel4->setText(ShortenForDisplay(platform::displayPath(SaveFolder), Panel4));
}

void TMainForm::clearList() {
    Image1->hide();
    ListBox1->clear();
}

// The list keeps its entries in order, ignoring letter case; an entry equal
// to others goes after them.
void TMainForm::addEntry(const QString& name) {
    int position = ListBox1->count();
    for (int i = 0; i < ListBox1->count(); ++i) {
        if (platform::fileListLess(name, fileListEntryName(ListBox1->item(i)))) {
            position = i;
            break;
        }
    }
    const QSignalBlocker quiet(ListBox1);
    ListBox1->insertItem(position, newUntickedEntry(name));
}

// For a listing already in the list's order.
void TMainForm::appendEntry(const QString& name) {
    const QSignalBlocker quiet(ListBox1);
    ListBox1->addItem(newUntickedEntry(name));
}

void TMainForm::tickAll(bool ticked) {
    const QSignalBlocker quiet(ListBox1);
    for (int i = 0; i < ListBox1->count(); ++i) {
        ListBox1->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    ListBox1->viewport()->update();
}

void TMainForm::applyLink() {
    if (RendouButton->isChecked()) {
        SaveFolder = LoadFolder;
        showSaveFolder();
    }
}

bool TMainForm::folderRuleHolds() const {
    return ListBox1->count() > 0 && platform::FolderCheck(LoadFolder) &&
           platform::FolderCheck(SaveFolder);
}

void TMainForm::applyFolderRule() {
    const bool enabled = folderRuleHolds();
    BitBtn1->setEnabled(enabled);
    BitBtn2->setEnabled(enabled);
    BitBtn3->setEnabled(enabled);
}

void TMainForm::FileRead() {
    clearList();
    WorkPath = platform::StripTrailingDelimiter(LoadFolder);
    const QString folder = WorkPath + platform::kPathDelimiter;
    // The save folder's tree is never a source: its earlier outputs would be
    // converted again on every later run.
    QStringList unreadable;
    const QStringList names = SubFolders1->isChecked()
                                  ? platform::listJpegTree(folder, SaveFolder, &unreadable)
                                  : platform::listJpegFolder(folder, &unreadable);
    for (const QString& name : names) {
        appendEntry(name);
    }
    if (!unreadable.isEmpty()) {
        showErrorBox(this, unreadableFoldersText(unreadable));
    }
    tickAll(true);
    const bool enabled = ListBox1->count() > 0 &&
                         platform::isFolder(WorkPath + platform::kPathDelimiter) &&
                         platform::FolderCheck(SaveFolder);
    BitBtn1->setEnabled(enabled);
    BitBtn2->setEnabled(BitBtn1->isEnabled());
    BitBtn3->setEnabled(BitBtn1->isEnabled());
}

// After the command line, the file dialog or a drop filled the list: every
// entry ticked, the load folder shown and linked, the buttons re-evaluated.
void TMainForm::finishFilling() {
    tickAll(true);
    showLoadFolder();
    applyLink();
    applyFolderRule();
}

void TMainForm::takeArguments(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        return;
    }
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (i == 0 && platform::isFolder(argument)) {
            LoadFolder = argument;
            FileRead();
            break;
        }
        Image1->hide();
        LoadFolder = platform::folderPart(argument);
        if (isJpgName(argument)) {
            addEntry(platform::fileNamePart(argument));
        }
    }
    finishFilling();
}

void TMainForm::WMDropFiles(const QStringList& paths) {
    clearList();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        if (i == 0) {
            if (platform::isFolder(path)) {
                LoadFolder = path;
                FileRead();
                break;
            }
            LoadFolder = platform::folderPart(path);
        }
        if (isJpgName(path)) {
            addEntry(platform::fileNamePart(path));
        }
    }
    finishFilling();
}

void TMainForm::SpeedButton3Click() {
    const QStringList chosen = choosePictureFiles(this, LoadFolder);
    if (chosen.isEmpty()) {
        return;
    }
    clearList();
    for (const QString& path : chosen) {
        addEntry(platform::fileNamePart(path));
    }
    LoadFolder = platform::folderPart(chosen.first());
    finishFilling();
}

// Shows the folder dialog at `current`; true when the user chose a folder
// (the dialog left it in WorkPath).
bool TMainForm::chooseFolder(const QString& caption, const QString& prompt,
                             const QString& current) {
    TSaveForm* dialog = forms().SaveForm;
    dialog->setWindowTitle(caption);
    dialog->SetPrompt(prompt);
    dialog->SelectFolder(current);
    return dialog->exec() == QDialog::Accepted;
}

void TMainForm::SpeedButton1Click() {
    if (!chooseFolder(QStringLiteral("読込フォルダの選択"),
                      QStringLiteral("読込フォルダを選択してください。"), LoadFolder)) {
        return;
    }
    LoadFolder = WorkPath;
    showLoadFolder();
    applyLink();
    FileRead();
}

void TMainForm::SpeedButton2Click() {
    if (!chooseFolder(QStringLiteral("保存フォルダの選択"),
                      QStringLiteral("保存フォルダを選択してください。"), SaveFolder)) {
        return;
    }
    SaveFolder = WorkPath;
    showSaveFolder();
}

void TMainForm::RendouButtonClick() {
    applyLink();
    BitBtn2->setEnabled(folderRuleHolds());
    BitBtn3->setEnabled(folderRuleHolds());
}

void TMainForm::Rendou1Click() {
    RendouButton->setChecked(!RendouButton->isChecked());
    RendouButtonClick();
}

// Lists the load folder again, with or without its sub-folders. A load
// folder that names no folder (the empty one of a bare file name given on
// the command line, say) leaves the list as it is.
void TMainForm::SubFolders1Click() {
    if (platform::FolderCheck(LoadFolder)) {
        FileRead();
    }
}

void TMainForm::ListBox1ClickCheck() {
    BitBtn1->setEnabled(false);
    for (int i = 0; i < ListBox1->count(); ++i) {
        if (ListBox1->item(i)->checkState() == Qt::Checked) {
            BitBtn1->setEnabled(true);
            break;
        }
    }
}

void TMainForm::BitBtn2Click() {
    tickAll(true);
    BitBtn1->setEnabled(true);
    ListBox1->setFocus();
}

void TMainForm::BitBtn3Click() {
    tickAll(false);
    BitBtn1->setEnabled(false);
    ListBox1->setFocus();
}

// Delete unticks and Insert ticks the current entry; other keys are the
// list's own.
bool TMainForm::ListBox1KeyDown(int key) {
    QListWidgetItem* current = currentEntry();
    if (current == nullptr || (key != Qt::Key_Delete && key != Qt::Key_Insert)) {
        return false;
    }
    {
        const QSignalBlocker quiet(ListBox1);
        current->setCheckState(key == Qt::Key_Insert ? Qt::Checked : Qt::Unchecked);
    }
    ListBox1->viewport()->update();
    ListBox1ClickCheck();
    return true;
}

QListWidgetItem* TMainForm::currentEntry() const {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

}  // namespace kobaru
