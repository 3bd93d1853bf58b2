// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/stop_flag.h"

#include <QString>

namespace kobaru {

enum class OverwriteAnswer {
    Yes,     // "上書する": replace this file
    No,      // "上書しない": leave it, go on with the next
    All,     // "全て上書": replace this one and every later one without asking
    SkipAll,  // "全てスキップ": keep this one and every later existing file
    Cancel,  // "全て中止": end the run now
    // Replace one of the run's own sources: only this answer, and only to
    // the source question, replaces a photo the run reads.
    ReplaceSource,
};

// What the user says at each step of the progress.
enum class StepAnswer {
    GoOn,
    Cancel,  // the user asked to cancel: the run ends after this file
};

// The person a batch run reports to and asks: the tool's progress and
// overwrite dialogs, the terminal of kobaru-batch, or a test's script.
class BatchUser {
  public:
    virtual ~BatchUser() = default;

    // The run starts: `totalCount` ticked files (-1: a list still being
    // read, its length unknown), the counter at 0, no cancel.
    virtual void showProgress(int totalCount) = 0;
    // The file in work, read from `inputPath` and written to `outputPath`.
    virtual void setPaths(const QString& inputPath, const QString& outputPath) = 0;
    // One more file handled; lets the user act and answers whether to go on.
    virtual StepAnswer StepProgress() = 0;
    // The run has ended, however it ended.
    virtual void closeProgress() = 0;
    // `outputPath` exists: may it be replaced?
    virtual OverwriteAnswer askOverwrite(const QString& outputPath) = 0;
    // `outputPath` is one of the run's own sources (the photo being
    // converted, or another one of the list): may it be replaced? Only
    // ReplaceSource replaces it; No, SkipAll and Cancel act as in
    // askOverwrite.
    virtual OverwriteAnswer askReplaceSource(const QString& outputPath) = 0;
    // A flag the user raises, from any thread, to cancel at once: the files
    // in work stop between scans and rows, and the run ends as cancelled.
    // None: the user cancels only through StepProgress.
    virtual const StopFlag* cancelNow() const { return nullptr; }
};

}  // namespace kobaru
