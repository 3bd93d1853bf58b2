// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uninstaller/uninstall_view.h"

#include <QString>

#include <cstdio>
#include <istream>

namespace qbuninst {

// The second stage's view where there is no display (a session over ssh):
// the question is asked on the terminal and answered by a line of standard
// input, each phase and each details line is printed as it comes, and the
// completed run ends without waiting for anyone to close anything.
class TerminalView : public UninstallView {
  public:
    TerminalView(std::istream& answers, std::FILE* out, std::FILE* errors)
        : answers_(answers), out_(out), errors_(errors) {}

    bool confirm(const QString& displayName) override;
    void showError(ErrorNumber number) override;
    void openProgress(const QString& displayName) override;
    void setMarker(int phase, MarkerState state) override;
    void AppendLogLine(const QString& prefix, const QString& name,
                       const QString& resultWord) override;
    void pumpMessagesUntil(const QDeadlineTimer& deadline) override;
    void completeAndWaitForClose() override;

  private:
    std::istream& answers_;
    std::FILE* out_;
    std::FILE* errors_;
    QString displayName_;
};

// Whether an answer typed to the confirmation is Yes.
bool isYes(const QString& answer);

// Prints `text` and a line break, as UTF-8.
void printLine(std::FILE* stream, const QString& text);

}  // namespace qbuninst
