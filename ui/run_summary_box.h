// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/batch_run.h"

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace kobaru {

// The box at the end of a run from the window: the files written, skipped
// and failed, the bytes before and after and the time (worded as
// kobaru-batch words them), the files that stayed over the file-size limit
// and those that were cut short by name, and a button that opens the save folder in the file manager. It
// is not modal: the window can be used while it is shown, and the next run
// shows its own summary in it.
class RunSummaryBox : public QDialog {
    Q_OBJECT

  public:
    explicit RunSummaryBox(QWidget* parent = nullptr);

    // Shows the summary of a run that wrote into `saveFolder`.
    void showSummary(const BatchSummary& summary, const QString& saveFolder);

    QLabel* countsLabel = nullptr;
    QLabel* overLimitLabel = nullptr;        // the heading over the files, when there are any
    QListWidget* overLimitList = nullptr;    // the files over the limit
    QLabel* cutShortLabel = nullptr;         // the heading over the cut-short files, if any
    QListWidget* cutShortList = nullptr;     // the files converted with a part filled in
    QPushButton* openFolderButton = nullptr;  // "保存フォルダを開く"
    QPushButton* closeButton = nullptr;       // "閉じる"

    void openSaveFolder();

  private:
    QString saveFolder;
};

}  // namespace kobaru
