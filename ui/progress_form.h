// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/batch_user.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kobaru {

// The progress of a batch run: the file in work and its output file, a bar
// and a counter of handled files over all ticked files, and a cancel button
// that takes effect between files. Shown without being modal. Esc and the
// close box are the cancel button; only the run closes the dialog.
class TProgressForm : public QDialog {
    Q_OBJECT

  public:
    explicit TProgressForm(QWidget* parent = nullptr);

    bool cancelRequested = false;
    // Raised with cancelRequested by the stop button: the files in work
    // stop at once instead of being finished.
    StopFlag cancelNow;
    int totalCount = 0;

    QLabel* inputCaption = nullptr;
    QLabel* inputPathLabel = nullptr;  // the input path
    QLabel* outputCaption = nullptr;
    QLabel* outputPathLabel = nullptr;  // the output path
    QProgressBar* progressBar = nullptr;
    QLabel* counterLabel = nullptr;  // the counter, "3/10"
    QPushButton* stopButton = nullptr;

    // Shows both paths, each shortened to its line.
    void setPaths(const QString& inputPath, const QString& outputPath);
    // One more file handled: advances the bar and the counter and answers
    // whether cancel was pressed (the run goes on off the interface thread,
    // so a press is taken the moment it is made).
    StepAnswer stepProgress();
    void stopClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void beforeShowing();
};

}  // namespace kobaru
