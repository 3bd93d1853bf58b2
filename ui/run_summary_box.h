// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run/batch_run.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace kobaru {

// The box at the end of a run from the window: how a stopped run ended, the
// files written, skipped and failed, the bytes before and after and the
// time (worded as kobaru-batch words them), the files that failed with
// their reasons and those that stayed over the file-size limit, a button
// that copies all of it as kobaru-batch writes it and one that opens the
// save folder in the file manager. It is not modal: the window can be used
// while it is shown, and the next run shows its own summary in it.
class RunSummaryBox : public QDialog {
    Q_OBJECT

  public:
    explicit RunSummaryBox(QWidget* parent = nullptr);

    // Shows the summary of a run that wrote into `saveFolder`.
    void showSummary(const BatchSummary& summary, const QString& saveFolder);

    // One list of files the summary names, under its heading.
    struct ShownList {
        QLabel* heading = nullptr;
        QListWidget* files = nullptr;
    };

    QLabel* countsLabel = nullptr;
    std::vector<ShownList> fileLists;         // in the summary's order, only those with files
    QPushButton* copyButton = nullptr;        // "結果をコピー"
    QPushButton* openFolderButton = nullptr;  // "保存フォルダを開く"
    QPushButton* closeButton = nullptr;       // "閉じる"

    void openSaveFolder();
    void copySummary();

  private:
    void showLists(const BatchSummary& summary);

    QVBoxLayout* listsLayout = nullptr;
    QString saveFolder;
    QString text;  // the whole summary, as copied
};

}  // namespace kobaru
