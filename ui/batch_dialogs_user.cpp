// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/batch_dialogs_user.h"

#include "files/native_path.h"
#include "ui/message_form.h"
#include "ui/progress_form.h"

#include <QApplication>

namespace kobaru {

// Turns the calls of a batch run into actions on the progress and overwrite dialogs. Showing the
// progress disables the main window and closing it enables the window again, so the two calls must
// come in pairs. Paths are converted to their display form before a dialog gets them. The dialogs
// are held as plain pointers and must outlive this object.
BatchDialogsUser::BatchDialogsUser(std::function<void(bool)> setMainEnabled,
                                   TProgressForm* progress, TFileCheckForm* question)
    : setMainEnabled(std::move(setMainEnabled)), progress(progress), question(question) {}

void BatchDialogsUser::showProgress(int totalCount) {
    progress->totalCount = totalCount;
    setMainEnabled(false);
    progress->show();
    // Draws the dialog now instead of waiting for the event loop; the pending events are then
    // handled before the call returns.
    progress->repaint();
    QApplication::processEvents();
}

void BatchDialogsUser::setPaths(const QString& inputPath, const QString& outputPath) {
    progress->setPaths(platform::displayPath(inputPath), platform::displayPath(outputPath));
}

StepAnswer BatchDialogsUser::StepProgress() {
    return progress->stepProgress();
}

const StopFlag* BatchDialogsUser::cancelNow() const {
    // Points into the dialog, so it is valid only as long as the dialog is.
    return &progress->cancelNow;
}

void BatchDialogsUser::closeProgress() {
    progress->hide();
    setMainEnabled(true);
}

OverwriteAnswer BatchDialogsUser::askOverwrite(const QString& outputPath) {
    return question->ask(platform::displayPath(outputPath));
}

OverwriteAnswer BatchDialogsUser::askReplaceSource(const QString& outputPath) {
    return question->askReplaceSource(platform::displayPath(outputPath));
}

}  // namespace kobaru
