// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uninstaller/dialog_units.h"
#include "uninstaller/log_sink.h"
#include "uninstaller/phase_marker.h"

#include <QDialog>

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qbuninst {

// The progress dialog of the second stage: the product's name, three phase
// markers, and a details pane below the visible area with one line per
// removed item. While the phases run it cannot be closed (no close box;
// Enter, Escape and the window manager's close are ignored); once completed
// it shows "閉じる" and the details toggle, which grows the dialog down to
// the pane's bottom edge and a margin as wide as the pane's left one, so the
// whole pane comes into view.
class ProgressDialog : public QDialog, public LogSink {
    Q_OBJECT
  public:
    static constexpr int kPhaseCount = 3;

    ProgressDialog();

    void setDisplayName(const QString& name);
    void setMarker(int phase, MarkerState state);
    MarkerState marker(int phase) const { return markers_[phase]; }

    void AppendLogLine(const QString& prefix, const QString& name,
                       const QString& resultWord) override;
    const QString& detailsText() const { return details_; }

    // "閉じる" and the details toggle appear; the second line says the
    // uninstall has finished; the dialog may now be closed.
    void enterCompletedState();
    bool CompletedFlag() const { return completed_; }

    QSize savedClientSize() const { return savedClientSize_; }
    QPushButton* closeButton() const { return closeButton_; }
    QPushButton* detailsToggle() const { return detailsToggle_; }
    QPlainTextEdit* detailsPane() const { return detailsPane_; }
    QLabel* nameLabel() const { return nameLabel_; }
    QLabel* statusLabel() const { return statusLabel_; }

    void done(int result) override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls(const DialogBaseUnits& units);
    void DetailsToggled(bool on);

    QLabel* nameLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* detailsToggle_ = nullptr;
    QPlainTextEdit* detailsPane_ = nullptr;
    std::array<QLabel*, kPhaseCount> markerLabels_{};
    std::array<MarkerState, kPhaseCount> markers_{};
    QString details_;
    QSize savedClientSize_;
    bool completed_ = false;
};

}  // namespace qbuninst
