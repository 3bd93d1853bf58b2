// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/batch_user.h"

class QObject;

namespace kobaru {

// The user of a batch run that goes on off the interface thread: every call
// the run makes is carried out by `user` on the thread of `context` (the
// interface thread, where the dialogs live), and the run waits for it. The
// calls keep their order, so the dialogs show exactly what a run on the
// interface thread would show.
class InterfaceThreadUser : public BatchUser {
  public:
    InterfaceThreadUser(BatchUser& user, QObject* context);

    void showProgress(int totalCount) override;
    void setPaths(const QString& inputPath, const QString& outputPath) override;
    StepAnswer StepProgress() override;
    void closeProgress() override;
    // Raised from the interface thread, read from any: passed on as it is.
    const StopFlag* cancelNow() const override { return user.cancelNow(); }
    OverwriteAnswer askOverwrite(const QString& outputPath) override;
    OverwriteAnswer askReplaceSource(const QString& outputPath) override;

  private:
    template <typename Call>
    void onInterfaceThread(Call call);

    BatchUser& user;
    QObject* context;
};

}  // namespace kobaru
