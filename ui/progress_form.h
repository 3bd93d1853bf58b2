// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kobaru {

// The progress of a batch run: the file in work and its output file, a bar
// and a counter of handled files over all ticked files, and a cancel button
// (`stopRequested`) that stops the files in work. Shown without being
// modal. Esc and the close box are the cancel button; only the run closes
// the dialog. Disabled (while a question waits), it takes no cancel.
class TProgressForm : public QDialog {
    Q_OBJECT

  public:
    explicit TProgressForm(QWidget* parent = nullptr);

    bool cancelRequested = false;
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
    // One more file handled: advances the bar and the counter.
    void stepProgress();
    void stopClick();

  signals:
    // ｷｬﾝｾﾙ, Esc or the close box.
    void stopRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void beforeShowing();
};

}  // namespace kobaru
