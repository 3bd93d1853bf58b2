// SPDX-License-Identifier: GPL-3.0-or-later
// The convert command: the batch run over the ticked entries as a job,
// shown in the progress dialog and asking through the overwrite dialog. The
// files are converted on worker threads; the command returns at once and
// the window goes on handling its events until the job ends.
#include "ui/main_form.h"

#include "core/run/batch_run.h"
#include "core/base/conversion_error.h"
#include "files/native_path.h"
#include "messages/failure_text.h"
#include "messages/same_outputs_text.h"
#include "ui/batch_job.h"
#include "ui/message_box.h"
#include "ui/message_form.h"
#include "ui/progress_form.h"

#include <QApplication>
#include <QListView>
#include <QMenuBar>

#include <memory>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

// The files of one name the question lists at most; more are summed up.
constexpr int kMaxSameOutputLines = 12;

}  // namespace

void TMainForm::convert() {
    std::vector<BatchItem> items;
    items.reserve(toolState.files.size());
    for (const FileEntry& entry : toolState.files) {
        items.push_back({entry.name, entry.ticked, entry.folder});
    }
    const StateConversion conversion = conversionOf(toolState);
    const std::optional<Failure>& sizeError = conversion.sizeError;
    const ConversionSettings& settings = conversion.settings;

    // Files that would be converted into one name ("IMG_1.HEIC" and
    // "IMG_1.jpg"): asked before the run, never replaced silently.
    const std::vector<SameOutput> same =
        findSameOutputs(toolState.loadFolder, toolState.saveFolder, items, settings.AddName);
    if (!same.empty() &&
        !askYesNo(this, QStringLiteral("確認"),
                  QStringLiteral("次のファイルは変換後に同じ名前になります。\n\n%1\n\n"
                                 "後のファイルで上書きして変換しますか？")
                      .arg(sameOutputsText(same, kMaxSameOutputLines)))) {
        return;
    }
    auto run = std::make_shared<BatchRun>(toolState.loadFolder, toolState.saveFolder,
                                          std::move(items), settings);
    run->allowSameOutputs(true);
    run->setExistingFilePolicy(toolState.existingFiles);
    if (sizeError) {
        run->setSizeError(*sizeError);
    }
    run->setJobs(batchJobs);
    batchJob = new BatchJob([run](BatchUser& user) { return run->run(user); }, this);
    showJobInDialogs(batchJob);
    connect(batchJob, &BatchJob::finished, this, &TMainForm::endRun);
    runActive = true;
    closeAfterRun = false;
    // Off at once, before anything of the run: a second click cannot start
    // another run. (Its repaint also comes a turn before the progress's.)
    setInputEnabled(false);
    batchJob->start();
}

// The run's calls reach the progress and the question; their answers and a
// cancel go back. Every connection goes with the job.
void TMainForm::showJobInDialogs(BatchJob* job) {
    TProgressForm* progress = progressDialog;
    TFileCheckForm* question = overwriteDialog;
    connect(job, &BatchJob::progressShown, progress, [progress](int totalCount) {
        progress->totalCount = totalCount;
        progress->show();
    });
    connect(job, &BatchJob::pathsShown, progress,
            [progress](const QString& inputPath, const QString& outputPath) {
                progress->setPaths(platform::displayPath(inputPath),
                                   platform::displayPath(outputPath));
            });
    connect(job, &BatchJob::fileDone, progress, &TProgressForm::stepProgress);
    connect(job, &BatchJob::progressClosed, progress, [this, progress] {
        progress->hide();
        setInputEnabled(true);
    });
    connect(progress, &TProgressForm::stopRequested, job, &BatchJob::cancel);
    connect(job, &BatchJob::questionAsked, question,
            [progress, question](const QString& outputPath, bool aboutSource) {
                progress->setEnabled(false);  // its ｷｬﾝｾﾙ is no answer
                question->ask(platform::displayPath(outputPath), aboutSource);
            });
    connect(question, &TFileCheckForm::answered, job, [progress, job](OverwriteAnswer given) {
        progress->setEnabled(true);
        job->answer(given);
    });
}

void TMainForm::endRun() {
    const BatchResult result = batchJob->result();
    batchJob->deleteLater();
    batchJob = nullptr;
    runActive = false;
    setInputEnabled(true);  // also when the run ended before showing any progress
    notifyRunEnd(result);
    switch (result.end) {
        case BatchEnd::MissingSaveFolder:
            showMessage(this, {QStringLiteral("エラー"), failureText(*result.failure),
                               QMessageBox::Critical});
            break;
        case BatchEnd::Failed:
            showErrorBox(this, failureText(*result.failure));
            break;
        case BatchEnd::SameOutputs:  // asked above

        case BatchEnd::Completed:
        case BatchEnd::Cancelled:
        case BatchEnd::Aborted:
            break;
    }
    // Turning the window's controls off took the keyboard focus from them
    // (from the convert button a click had given it): the list takes it,
    // now or when the window is active again.
    if (QApplication::focusWidget() == nullptr || QApplication::focusWidget()->window() != this) {
        fileList->setFocus();
    }
    if (closeAfterRun) {
        close();
    } else {
        showRunSummary(result);
    }
    emit runEnded();
}

void TMainForm::setInputEnabled(bool enabled) {
    centralWidget()->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
}

bool TMainForm::isEnabledForInput() const {
    return centralWidget()->isEnabled() && menuBar()->isEnabled();
}

}  // namespace kobaru
