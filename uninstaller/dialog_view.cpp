// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/dialog_view.h"

#include "uninstaller/animate_open.h"

#include <QEventLoop>
#include <QTimer>

namespace qbuninst {

// Shows the uninstaller's windows and runs the event loops that keep them responsive. openProgress
// creates the dialog, which setMarker, AppendLogLine and completeAndWaitForClose then use without
// a null check, so it must be called before them. completeAndWaitForClose destroys the dialog and
// ends that span.
bool DialogView::confirm(const QString& displayName) {
    return askConfirmation(displayName);
}

void DialogView::showError(ErrorNumber number) {
    // Before openProgress the pointer is null and the box simply has no owner.
    ShowErrorMessage(number, dialog_.get());
}

void DialogView::openProgress(const QString& displayName) {
    dialog_ = std::make_unique<ProgressDialog>();
    dialog_->setDisplayName(displayName);
    for (int phase = 0; phase < ProgressDialog::kPhaseCount; ++phase) {
        dialog_->setMarker(phase, MarkerState::Pending);
    }
    dialog_->setMarker(0, MarkerState::Current);
    AnimateOpen(*dialog_);
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void DialogView::setMarker(int phase, MarkerState state) {
    dialog_->setMarker(phase, state);
}

void DialogView::AppendLogLine(const QString& prefix, const QString& name,
                               const QString& resultWord) {
    dialog_->AppendLogLine(prefix, name, resultWord);
}

void DialogView::pumpMessagesUntil(const QDeadlineTimer& deadline) {
    // Waits for messages rather than spinning: the event loop sleeps until
    // there is input or the time is up.
    QEventLoop loop;
    // An expired deadline leaves 0 ms; the quit is still delivered inside the loop, so exec()
    // returns promptly.
    QTimer::singleShot(static_cast<int>(deadline.remainingTime()), &loop, &QEventLoop::quit);
    loop.exec();
}

void DialogView::completeAndWaitForClose() {
    dialog_->enterCompletedState();
    // A dialog already closed does not emit finished again, so waiting for it would never end.
    if (dialog_->isVisible()) {
        QEventLoop loop;
        QObject::connect(dialog_.get(), &QDialog::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    dialog_.reset();
}

}  // namespace qbuninst
