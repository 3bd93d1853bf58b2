// SPDX-License-Identifier: GPL-3.0-or-later
// The convert command: the batch run over the ticked entries, shown in the
// progress dialog and asking through the overwrite dialog. The files are
// converted on worker threads; the window keeps handling its events.
#include "ui/main_form.h"

#include "core/batch_run.h"
#include "core/conversion_error.h"
#include "messages/failure_text.h"
#include "messages/same_outputs_text.h"
#include "ui/background_batch.h"
#include "ui/batch_dialogs_user.h"
#include "ui/message_box.h"
#include "ui/message_form.h"
#include "ui/progress_form.h"

#include <QApplication>
#include <QListView>
#include <QMenuBar>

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
    BatchRun run(toolState.loadFolder, toolState.saveFolder, std::move(items), settings);
    run.allowSameOutputs(true);
    run.setExistingFilePolicy(toolState.existingFiles);
    if (sizeError) {
        run.setSizeError(*sizeError);
    }
    run.setJobs(batchJobs);
    BatchDialogsUser user([this](bool enabled) { setInputEnabled(enabled); }, progressDialog,
                          overwriteDialog);
    runActive = true;
    const BatchResult result = runInBackground(run, user, this);
    runActive = false;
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
}

void TMainForm::setInputEnabled(bool enabled) {
    centralWidget()->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
}

bool TMainForm::isEnabledForInput() const {
    return centralWidget()->isEnabled() && menuBar()->isEnabled();
}

}  // namespace kobaru
