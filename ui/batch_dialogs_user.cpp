#include "ui/batch_dialogs_user.h"

#include "ui/message_form.h"
#include "ui/progress_form.h"

#include <QApplication>

namespace kobaru {

BatchDialogsUser::BatchDialogsUser(QWidget* mainWindow, TProgressForm* progress,
                                   TFileCheckForm* question)
    : mainWindow(mainWindow), progress(progress), question(question) {}

void BatchDialogsUser::showProgress(int totalCount) {
    progress->TotalCount = totalCount;
    mainWindow->setEnabled(false);
    progress->show();
    progress->repaint();
    QApplication::processEvents();
}

void BatchDialogsUser::setPaths(const QString& inputPath, const QString& outputPath) {
    progress->SetPaths(inputPath, outputPath);
}

bool BatchDialogsUser::StepProgress() {
    return progress->StepProgress();
}

void BatchDialogsUser::closeProgress() {
    progress->hide();
    mainWindow->setEnabled(true);
}

OverwriteAnswer BatchDialogsUser::askOverwrite(const QString& outputPath) {
    return question->Ask(outputPath);
}

}  // namespace kobaru
