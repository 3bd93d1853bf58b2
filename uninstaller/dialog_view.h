// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uninstaller/progress_dialog.h"
#include "uninstaller/uninstall_view.h"

#include <memory>

namespace qbuninst {

// The second stage's view with real windows: message boxes and the
// progress dialog.
class DialogView : public UninstallView {
  public:
    bool confirm(const QString& displayName) override;
    void showError(ErrorNumber number) override;
    void openProgress(const QString& displayName) override;
    void setMarker(int phase, MarkerState state) override;
    void AppendLogLine(const QString& prefix, const QString& name,
                       const QString& resultWord) override;
    void pumpMessagesUntil(const QDeadlineTimer& deadline) override;
    void completeAndWaitForClose() override;

  private:
    std::unique_ptr<ProgressDialog> dialog_;
};

}  // namespace qbuninst
