// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/batch_user.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace kobaru {

// The overwrite question: an output file exists already; replace it, keep
// it, replace every one from here on, keep every one from here on, or stop
// the run. Asked about one of the run's own sources, it says so and offers
// its own answer " 元画像を置換" instead of the two that replace, with
// "上書しない" as the default. It blocks its owner
// and the owner's other dialogs, but not the owner's close box: the owner
// hears it as a close event and decides (TMainForm answers " 全て中止").
class TFileCheckForm : public QDialog {
    Q_OBJECT

  public:
    explicit TFileCheckForm(QWidget* parent = nullptr);

    QLabel* questionIcon = nullptr;
    QLabel* pathLabel = nullptr;  // the output path, shortened, in double quotes
    QLabel* questionLabel = nullptr;
    QPushButton* yesButton = nullptr;  // yes
    QPushButton* noButton = nullptr;  // no (also Esc)
    QPushButton* allButton = nullptr;  // all
    QPushButton* skipAllButton = nullptr;  // keep this and every later existing file
    QPushButton* replaceSourceButton = nullptr;  // the source question's replace
    QPushButton* stopButton = nullptr;  // cancel (also the close box)

    // Shows the question for `outputPath` modally and returns the answer.
    OverwriteAnswer ask(const QString& outputPath);
    // The same for an output that is one of the run's own sources.
    OverwriteAnswer askReplaceSource(const QString& outputPath);
    // Answers a question that is open as " 全て中止" does; nothing when none is.
    void stopAsking();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    OverwriteAnswer askAbout(const QString& outputPath, bool source);
    void answer(OverwriteAnswer given);
    bool askingAboutSource = false;
    OverwriteAnswer result = OverwriteAnswer::Cancel;
};

}  // namespace kobaru
