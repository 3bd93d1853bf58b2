// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/batch_arguments.h"
#include "cli/question_terminal.h"
#include "core/run/batch_user.h"

#include <cstdio>
#include <initializer_list>
#include <utility>
#include <optional>

namespace kobaru::cli {

// The batch run's user on a terminal: a progress line on `progress`
// (standard error), the overwrite question asked on the controlling terminal
// or answered by the chosen policy, and Ctrl+C as the cancel button (see
// interrupt.h): it stops the files in work (cancelNow) and ends the run, at
// the question at once.
class TerminalUser : public BatchUser {
  public:
    // `terminal` is where the Ask policy asks; without one every question
    // is answered "全て中止".
    TerminalUser(OverwritePolicy policy, std::FILE* progress,
                 std::optional<QuestionTerminal> terminal);

    void showProgress(int totalCount) override;
    void setPaths(const QString& inputPath, const QString& outputPath) override;
    StepAnswer StepProgress() override;
    void closeProgress() override;
    OverwriteAnswer askOverwrite(const QString& outputPath) override;
    // Asked on the terminal with its own answer [r]; the All policy does not
    // replace a source: the file is refused and named at once.
    OverwriteAnswer askReplaceSource(const QString& outputPath) override;
    const StopFlag* cancelNow() const override;

    // With `name`, each output the None policy leaves as it was is named
    // as it is met (-v); it is counted either way.
    void nameKeptFiles(bool name) { nameKept_ = name; }
    int keptCount() const { return kept_; }
    // Sources the All policy refused to replace.
    int refusedSourceCount() const { return refusedSources_; }
    // The question met the end of its input (Ctrl+D): no one answered.
    bool questionAbandoned() const { return questionAbandoned_; }

  private:
    void drawProgress();
    OverwriteAnswer keep(const QString& outputPath);
    // Asks `question` until one of `answers` (a letter each, the first for
    // an empty line) is typed.
    OverwriteAnswer askOnTerminal(const QString& question,
                                  std::initializer_list<std::pair<char, OverwriteAnswer>> answers);

    OverwritePolicy policy_;
    std::FILE* progress_;
    std::optional<QuestionTerminal> terminal_;
    bool interactive_;
    int total_ = 0;
    int handled_ = 0;
    QString current_;
    bool lineOpen_ = false;
    int kept_ = 0;
    int refusedSources_ = 0;
    bool nameKept_ = false;
    bool questionAbandoned_ = false;
};

}  // namespace kobaru::cli
