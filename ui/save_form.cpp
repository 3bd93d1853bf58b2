// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/save_form.h"

#include "files/native_path.h"
#include "files/path_rules.h"
#include "ui/app_fonts.h"
#include "ui/dialog_frame.h"
#include "ui/dialog_placement.h"
#include "ui/folder_view.h"
#include "ui/input_box.h"
#include "ui/message_box.h"
#include "ui/path_display.h"
#include "ui/tool_icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace kobaru {
namespace {

// Lets the user pick a folder from a tree and returns it to the caller of chooseFolder. The tree
// owns the selection: each change it signals goes through folderChanged, which copies the path to
// currentFolder and the label. The buttons work by steering the tree rather than by setting the
// path themselves. chosenFolder is written only by confirm, so browsing and then cancelling leaves
// the last accepted choice in place.
QToolButton* speedButton(QWidget* parent, QRect geometry, const QString& hint, ToolIcon icon) {
    auto* button = new QToolButton(parent);
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setIcon(toolIcon(icon));
    button->setIconSize(QSize(16, 16));
    // Clicking a button leaves the keyboard focus where it was, normally in the tree.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A name for one new folder inside another: no delimiter, and not one of
// the names that stand for the folder itself or its parent.
bool isSingleFolderName(const QString& name) {
    return !name.contains(platform::kPathDelimiter) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

}  // namespace

TSaveForm::TSaveForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("保存"));
    setUpFixedDialog(this, {325, 276}, msGothic(12));

    promptLabel = new QLabel(QStringLiteral("保存フォルダを選択してください。"), this);
    promptLabel->setGeometry(6, 7, 192, 12);
    homeButton = speedButton(this, {249, 26, 23, 22}, QStringLiteral("ホーム"), ToolIcon::Home);
    refreshButton = speedButton(this, {273, 26, 23, 22}, QStringLiteral("更新"), ToolIcon::Refresh);
    newFolderButton =
        speedButton(this, {297, 26, 23, 22}, QStringLiteral("新規作成"), ToolIcon::NewFolder);
    pathLabel = new QLabel(QStringLiteral("/"), this);
    pathLabel->setGeometry(9, 29, 236, 13);
    // Folder names may contain markup characters, which plain text shows as they are.
    pathLabel->setTextFormat(Qt::PlainText);
    pathLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    folderTree = new TFolderView(this);
    folderTree->setGeometry(4, 48, 317, 195);
    acceptButton = okButton(this, QStringLiteral("選択"), {153, 248, 79, 25});
    rejectButton = cancelButton(this, this, QStringLiteral("ｷｬﾝｾﾙ"), {241, 248, 79, 25});

    connect(folderTree, &TFolderView::OnChange, this, &TSaveForm::folderChanged);
    connect(newFolderButton, &QToolButton::clicked, this, &TSaveForm::newFolderClick);
    connect(refreshButton, &QToolButton::clicked, this, &TSaveForm::refreshClick);
    connect(homeButton, &QToolButton::clicked, this, &TSaveForm::homeClick);
    connect(acceptButton, &QPushButton::clicked, this, &TSaveForm::confirm);
    // The signal reports only later changes, so the path and label are filled once by hand.
    folderChanged();
}

std::optional<QString> TSaveForm::chooseFolder(const QString& caption, const QString& prompt,
                                               const QString& current) {
    setWindowTitle(caption);
    setPrompt(prompt);
    // If this path names no folder, the selection from the previous showing remains.
    selectFolder(current);
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return chosenFolder;
}

void TSaveForm::selectFolder(const QString& path) {
    folderTree->SelectPath(path);
}

void TSaveForm::setPrompt(const QString& text) {
    promptLabel->setText(text);
}

void TSaveForm::showEvent(QShowEvent* event) {
    beforeShowing();
    QDialog::showEvent(event);
}

void TSaveForm::beforeShowing() {
    placeCentredOver(this, parentWidget(), false);
    folderTree->setFocus();
}

void TSaveForm::folderChanged() {
    currentFolder = folderTree->SelectedPath();
    pathLabel->setText(
        shortenedPath(platform::displayPath(currentFolder), pathLabel->width(), font()));
}

void TSaveForm::refreshClick() {
    // Rebuilding moves the selection, and currentFolder with it.
    const QString kept = currentFolder;
    // The old path is selected again only after the rebuild and the events it may have queued, so
    // that neither can move the selection afterwards.
    folderTree->Rebuild();
    QCoreApplication::processEvents();
    folderTree->SelectPath(kept);
}

void TSaveForm::newFolderClick() {
    QString name;
    // Cancelling and an empty name both end quietly, without the error box below.
    if (!InputQuery(this, QStringLiteral("新規フォルダの作成"),
                    QStringLiteral("選択中のﾌｫﾙﾀﾞの下に新規ﾌｫﾙﾀﾞを作成します。"), name) ||
        name.isEmpty()) {
        return;
    }
    const QString path = platform::joinPath(currentFolder, name);
    // The tests run from left to right, so mkdir is reached only with a selected parent and a
    // single name: "a/b" and ".." are refused before it. mkdir also fails when the folder already
    // exists, and each of these cases gives the same message.
    if (currentFolder.isEmpty() || !isSingleFolderName(name) || !QDir().mkdir(path)) {
        showMessage(this, {QStringLiteral("エラー"),
                           QStringLiteral("フォルダの作成に失敗しました。"), QMessageBox::Warning});
        return;
    }
    folderTree->Rebuild();
    QCoreApplication::processEvents();
    // Selecting the new folder also updates currentFolder and the label when the tree signals the
    // change.
    folderTree->SelectPath(path);
    QCoreApplication::processEvents();
}

void TSaveForm::homeClick() {
    folderTree->SelectPath(QDir::homePath());
    folderTree->setFocus();
}

void TSaveForm::confirm() {
    // This must come before accept(), since chooseFolder returns chosenFolder as soon as exec()
    // ends.
    chosenFolder = folderTree->SelectedPath();
    accept();
}

}  // namespace kobaru
