// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run/batch_user.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QWindow;

namespace kobaru {

// The overwrite question: an output file exists already; replace it, keep
// it, replace every one from here on, keep every one from here on, or stop
// the run. Asked about one of the run's own sources, it says so and offers
// its own answer " 元画像を置換" instead of the two that replace, with
// "上書しない" as the default. Shown without being modal, so that nothing
// blocks its owner: the owner's close box still reaches the owner, which
// decides (TMainForm answers " 全て中止"). The owner keeps its own input and
// its other dialogs off while the question waits.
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

    // Shows the question for `outputPath` (an output that exists, or with
    // `aboutSource` one of the run's own sources) and returns at once; the
    // answer comes as `answered`.
    void ask(const QString& outputPath, bool aboutSource);
    // Answers a question that is open as " 全て中止" does; nothing when none is.
    void stopAsking();

  signals:
    // The question was answered (a button, a key, or the close box: " 全て中止").
    void answered(OverwriteAnswer given);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void answer(OverwriteAnswer given);
    void keepFocus(QWindow* now);
    bool askingAboutSource = false;
    OverwriteAnswer result = OverwriteAnswer::Cancel;
};

}  // namespace kobaru
