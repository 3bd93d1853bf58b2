// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uninstaller/log_sink.h"
#include "uninstaller/message_boxes.h"
#include "uninstaller/phase_marker.h"

#include <QDeadlineTimer>
#include <QString>

namespace qbuninst {

// What the second stage shows: the confirmation, the error box and the
// progress dialog. The dialog implements it with windows; tests with a
// recording fake.
class UninstallView : public LogSink {
  public:
    // Yes only.
    virtual bool confirm(const QString& displayName) = 0;
    virtual void showError(ErrorNumber number) = 0;
    // Creates the dialog with the name and phase 1 current, and opens it.
    virtual void openProgress(const QString& displayName) = 0;
    virtual void setMarker(int phase, MarkerState state) = 0;
    // Handles window messages until `deadline` (at once when it has passed).
    virtual void pumpMessagesUntil(const QDeadlineTimer& deadline) = 0;
    // Puts the dialog into its completed state and returns when the user
    // has closed it.
    virtual void completeAndWaitForClose() = 0;
};

}  // namespace qbuninst
