#pragma once

#include "cli/batch_arguments.h"
#include "core/batch_user.h"

#include <cstdio>

namespace kobaru::cli {

// The batch run's user on a terminal: a progress line on stderr, the
// overwrite question answered on stdin or by the chosen policy, and Ctrl+C
// as the cancel button (the file in work is finished first).
class TerminalUser : public BatchUser {
  public:
    TerminalUser(OverwritePolicy policy, std::FILE* input, std::FILE* output);

    void showProgress(int totalCount) override;
    void setPaths(const QString& inputPath, const QString& outputPath) override;
    bool StepProgress() override;
    void closeProgress() override;
    OverwriteAnswer askOverwrite(const QString& outputPath) override;

    // Makes Ctrl+C ask the run to stop after the file in work; a second
    // Ctrl+C ends the program at once.
    static void installCancelHandler();

  private:
    void drawProgress();

    OverwritePolicy policy_;
    std::FILE* input_;
    std::FILE* output_;
    bool interactive_;
    int total_ = 0;
    int handled_ = 0;
    QString current_;
    bool lineOpen_ = false;
};

}  // namespace kobaru::cli
