#include "cli/terminal_user.h"

#include "platform/path_rules.h"

#include <QByteArray>

#include <unistd.h>
#include <atomic>
#include <csignal>

namespace kobaru::cli {
namespace {

std::atomic<bool> cancelRequested = false;

void onInterrupt(int) {
    if (cancelRequested.exchange(true)) {
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
    }
}

constexpr int kBarWidth = 24;

}  // namespace

TerminalUser::TerminalUser(OverwritePolicy policy, std::FILE* input, std::FILE* output)
    : policy_(policy),
      input_(input),
      output_(output),
      interactive_(::isatty(fileno(output)) != 0) {}

void TerminalUser::installCancelHandler() {
    std::signal(SIGINT, onInterrupt);
}

void TerminalUser::showProgress(int totalCount) {
    total_ = totalCount;
    handled_ = 0;
    cancelRequested = false;
    if (interactive_) {
        drawProgress();
    }
}

void TerminalUser::setPaths(const QString& inputPath, const QString&) {
    current_ = platform::fileNamePart(inputPath);
    if (interactive_) {
        drawProgress();
    }
}

bool TerminalUser::StepProgress() {
    ++handled_;
    drawProgress();
    return cancelRequested;
}

void TerminalUser::closeProgress() {
    if (lineOpen_) {
        std::fputc('\n', output_);
        lineOpen_ = false;
    }
    std::fflush(output_);
}

void TerminalUser::drawProgress() {
    const int filled = total_ > 0 ? handled_ * kBarWidth / total_ : kBarWidth;
    QByteArray bar(kBarWidth, '.');
    bar.fill('#', filled);
    bar.resize(kBarWidth, '.');
    const QByteArray line = QStringLiteral("[%1] %2/%3 %4")
                                .arg(QString::fromLatin1(bar))
                                .arg(handled_)
                                .arg(total_)
                                .arg(current_)
                                .toUtf8();
    if (interactive_) {
        // Redraw in place; clear what a longer earlier line left behind.
        std::fprintf(output_, "\r%s\033[K", line.constData());
        lineOpen_ = true;
    } else {
        std::fprintf(output_, "%s\n", line.constData());
    }
    std::fflush(output_);
}

OverwriteAnswer TerminalUser::askOverwrite(const QString& outputPath) {
    switch (policy_) {
        case OverwritePolicy::All:
            return OverwriteAnswer::All;
        case OverwritePolicy::None:
            return OverwriteAnswer::No;
        case OverwritePolicy::Ask:
            break;
    }
    closeProgress();
    const QByteArray question = QStringLiteral(
                                    "\"%1\"\nは、同名のファイルがあります。上書きしますか？\n"
                                    "  [y] 上書する  [n] 上書しない  [a] 全て上書  [c] 全て中止 > ")
                                    .arg(outputPath)
                                    .toUtf8();
    for (;;) {
        std::fputs(question.constData(), output_);
        std::fflush(output_);
        char answer[64];
        if (!std::fgets(answer, sizeof answer, input_)) {
            std::fputc('\n', output_);
            return OverwriteAnswer::Cancel;  // no one left to answer
        }
        switch (answer[0]) {
            case 'y':
            case 'Y':
                return OverwriteAnswer::Yes;
            case 'n':
            case 'N':
            case '\n':
                return OverwriteAnswer::No;
            case 'a':
            case 'A':
                return OverwriteAnswer::All;
            case 'c':
            case 'C':
                return OverwriteAnswer::Cancel;
            default:
                break;
        }
    }
}

}  // namespace kobaru::cli
