// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/batch_user.h"

#include <functional>

namespace kobaru {

class TProgressForm;
class TFileCheckForm;

// The batch run's user in the tool: the progress dialog shows the run, the
// overwrite dialog asks, and the main window is disabled while it goes on.
class BatchDialogsUser : public BatchUser {
  public:
    // `setMainEnabled` turns the main window's input off and on again.
    BatchDialogsUser(std::function<void(bool)> setMainEnabled, TProgressForm* progress,
                     TFileCheckForm* question);

    void showProgress(int totalCount) override;
    void setPaths(const QString& inputPath, const QString& outputPath) override;
    StepAnswer StepProgress() override;
    void closeProgress() override;
    OverwriteAnswer askOverwrite(const QString& outputPath) override;
    OverwriteAnswer askReplaceSource(const QString& outputPath) override;
    const StopFlag* cancelNow() const override;

  private:
    std::function<void(bool)> setMainEnabled;
    TProgressForm* progress;
    TFileCheckForm* question;
};

}  // namespace kobaru
