#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QToolButton;

namespace kobaru {

class TFolderView;

// The folder chooser of both folder commands: the folder tree, the chosen
// folder's path above it, and buttons to rebuild the tree, to create a
// sub-folder and to go to the home folder. "選択" leaves the chosen folder
// in the main window's WorkPath. Made once; the tree keeps its state from
// one showing to the next.
class TSaveForm : public QDialog {
    Q_OBJECT

  public:
    explicit TSaveForm(QWidget* parent = nullptr);

    // Selects `path` in the folder tree, opening the folders on the way;
    // a path that names no folder changes nothing.
    void SelectFolder(const QString& path);
    // The prompt above the tree.
    void SetPrompt(const QString& text);

    // The path of the folder selected in the tree.
    QString CurrentFolder;

    QLabel* Label1 = nullptr;             // the prompt
    QToolButton* SpeedButton3 = nullptr;  // "ホーム"
    QToolButton* SpeedButton2 = nullptr;  // "更新"
    QToolButton* SpeedButton1 = nullptr;  // "新規作成"
    QLabel* Panel1 = nullptr;             // the selected folder's path
    TFolderView* FolderView1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "選択"
    QPushButton* BitBtn2 = nullptr;  // "ｷｬﾝｾﾙ"

    void FolderView1Change();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BitBtn1Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormShow();
};

}  // namespace kobaru
