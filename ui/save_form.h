// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace kobaru {

class TFolderView;

// The folder chooser of both folder commands: the folder tree, the chosen
// folder's path above it, and buttons to rebuild the tree, to create a
// sub-folder and to go to the home folder. "選択" gives the chosen folder to
// the opener. Made once; the tree keeps its state from one showing to the
// next.
class TSaveForm : public QDialog {
    Q_OBJECT

  public:
    explicit TSaveForm(QWidget* parent = nullptr);

    // Shows the dialog modally with `caption` and `prompt`, `current`
    // selected; the folder chosen with "選択", or none on cancel.
    std::optional<QString> chooseFolder(const QString& caption, const QString& prompt,
                                        const QString& current);
    // What "選択" chose at the last showing.
    QString chosenFolder;

    // Selects `path` in the folder tree, opening the folders on the way;
    // a path that names no folder changes nothing.
    void selectFolder(const QString& path);
    // The prompt above the tree.
    void setPrompt(const QString& text);

    // The path of the folder selected in the tree.
    QString currentFolder;

    QLabel* promptLabel = nullptr;             // the prompt
    QToolButton* homeButton = nullptr;  // "ホーム"
    QToolButton* refreshButton = nullptr;  // "更新"
    QToolButton* newFolderButton = nullptr;  // "新規作成"
    QLabel* pathLabel = nullptr;             // the selected folder's path
    TFolderView* folderTree = nullptr;
    QPushButton* acceptButton = nullptr;  // "選択"
    QPushButton* rejectButton = nullptr;  // "ｷｬﾝｾﾙ"

    void folderChanged();
    void newFolderClick();
    void refreshClick();
    void homeClick();
    void confirm();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void beforeShowing();
};

}  // namespace kobaru
