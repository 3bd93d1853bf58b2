// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a run from the window: its summary in a box of its own, and a
// desktop notification when the user left the program alone meanwhile.
#include "ui/main_form.h"

#include "core/run/batch_run.h"
#include "messages/run_summary_text.h"
#include "ui/desktop_notification.h"
#include "ui/run_summary_box.h"

#include <QApplication>

namespace kobaru {
namespace {

QString endTitle(const BatchResult& result) {
    switch (result.end) {
        case BatchEnd::Completed:
            if (!result.summary.failures.empty()) {
                return QStringLiteral("Kobaru: 変換が終わりました（失敗 %1 ファイル）")
                    .arg(result.summary.failures.size());
            }
            return QStringLiteral("Kobaru: 変換が終わりました");
        case BatchEnd::Failed:
            return QStringLiteral("Kobaru: 変換中にエラーが発生しました");
        case BatchEnd::Cancelled:
        case BatchEnd::Aborted:
        case BatchEnd::MissingSaveFolder:
        case BatchEnd::SameOutputs:
            break;
    }
    return QStringLiteral("Kobaru: 変換を中止しました");
}

}  // namespace

// Asked before any message of the run is shown: a box waiting for the user
// would make every run look watched.
void TMainForm::notifyRunEnd(const BatchResult& result) {
    if (result.end == BatchEnd::MissingSaveFolder) {
        return;  // nothing was done: the error box says it
    }
    const bool programActive = QApplication::activeWindow() != nullptr;
    if (runEndIsNotified(programActive, result.summary.elapsed)) {
        notifyDesktop({endTitle(result), summaryText(result.summary).trimmed()});
    }
}

void TMainForm::showRunSummary(const BatchResult& result) {
    if (result.end != BatchEnd::MissingSaveFolder) {
        runSummary->showSummary(result.summary, toolState.saveFolder);
    }
}

}  // namespace kobaru
