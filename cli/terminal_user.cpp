// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_user.h"

#include "cli/interrupt.h"
#include "files/native_path.h"
#include "files/path_rules.h"

#include <QByteArray>

#include <unistd.h>

#include <cctype>

namespace kobaru::cli {
namespace {

constexpr int kBarWidth = 24;

}  // namespace

// Whether the bar is redrawn in place depends on `progress` alone, not on `terminal`: a log can
// receive progress while questions still go to the terminal. `progress` must be an open stream, as
// fileno() reads it here.
TerminalUser::TerminalUser(OverwritePolicy policy, std::FILE* progress,
                           std::optional<QuestionTerminal> terminal)
    : policy_(policy),
      progress_(progress),
      terminal_(std::move(terminal)),
      interactive_(::isatty(fileno(progress)) != 0) {}

void TerminalUser::showProgress(int totalCount) {
    total_ = totalCount;
    handled_ = 0;
    if (interactive_) {
        drawProgress();
    }
}

// Off a terminal nothing is drawn here, so a log gets one line for each finished step and not a
// second one for its start.
void TerminalUser::setPaths(const QString& inputPath, const QString&) {
    current_ = platform::displayPath(platform::fileNamePart(inputPath));
    if (interactive_) {
        drawProgress();
    }
}

// The step is counted and drawn before the interrupt is looked at, so the last one still shows
// when the run is cancelled.
StepAnswer TerminalUser::StepProgress() {
    ++handled_;
    drawProgress();
    return interruptRequested() ? StepAnswer::Cancel : StepAnswer::GoOn;
}

const StopFlag* TerminalUser::cancelNow() const {
    return &interruptStop();
}

// Ends the bar's line so that the next text starts on its own. A second call in a row adds no
// newline, and the next drawProgress() opens the line again.
void TerminalUser::closeProgress() {
    if (lineOpen_) {
        std::fputc('\n', progress_);
        lineOpen_ = false;
    }
    std::fflush(progress_);
}

void TerminalUser::drawProgress() {
    // A list still being read has no total yet: the count alone.
    const int filled = total_ > 0 ? handled_ * kBarWidth / total_ : total_ < 0 ? 0 : kBarWidth;
    // With 5 of 10 handled, filled is 5 * 24 / 10 = 12. A total of 0 gives a full bar, a negative
    // one an empty bar.
    QByteArray bar(kBarWidth, '.');
    // fill() with a size first resizes the array to it, so only the 12 # remain; resize() then
    // pads with dots back to 24, or cuts a longer bar to that width.
    bar.fill('#', filled);
    bar.resize(kBarWidth, '.');
    const QString count = total_ < 0 ? QString::number(handled_)
                                     : QStringLiteral("%1/%2").arg(handled_).arg(total_);
    // All three texts go in with one arg() call: a file name that contains "%1" is shown as it is.
    const QByteArray line = QStringLiteral("[%1] %2 %3")
                                .arg(QString::fromLatin1(bar), count, current_)
                                .toUtf8();
    if (interactive_) {
        // Redraw in place; clear what a longer earlier line left behind.
        std::fprintf(progress_, "\r%s\033[K", line.constData());
        lineOpen_ = true;
    } else {
        std::fprintf(progress_, "%s\n", line.constData());
    }
    std::fflush(progress_);
}

// The None policy's answer to both questions, the ordinary one and the one about a source.
OverwriteAnswer TerminalUser::keep(const QString& outputPath) {
    // Counted, not kept: an endless list costs no memory for them.
    ++kept_;
    if (nameKept_) {
        closeProgress();
        std::fprintf(progress_, "上書しませんでした: %s\n",
                     platform::displayPath(outputPath).toUtf8().constData());
    }
    return OverwriteAnswer::No;
}

OverwriteAnswer TerminalUser::askOverwrite(const QString& outputPath) {
    switch (policy_) {
        case OverwritePolicy::All:
            return OverwriteAnswer::All;
        case OverwritePolicy::None:
            return keep(outputPath);
        case OverwritePolicy::Ask:
            break;
    }
    // The pair for n stands first because askOnTerminal() takes the first one for an empty line: a
    // bare Enter does not overwrite.
    return askOnTerminal(
        QStringLiteral("\"%1\"\nは、同名のファイルがあります。上書きしますか？\n"
                       "  [y] 上書する  [n] 上書しない  [a] 全て上書  [s] 全てスキップ"
                       "  [c] 全て中止 > ")
            .arg(platform::displayPath(outputPath)),
        {{'n', OverwriteAnswer::No},
         {'y', OverwriteAnswer::Yes},
         {'a', OverwriteAnswer::All},
         {'s', OverwriteAnswer::SkipAll},
         {'c', OverwriteAnswer::Cancel}});
}

OverwriteAnswer TerminalUser::askReplaceSource(const QString& outputPath) {
    switch (policy_) {
        case OverwritePolicy::All:
            // Counted apart from kept_, so keptCount() does not include these files.
            ++refusedSources_;
            closeProgress();
            std::fprintf(progress_,
                         "kobaru-batch: 元の画像を置き換えることになるため変換しませんでした: %s\n",
                         platform::displayPath(outputPath).toUtf8().constData());
            return OverwriteAnswer::No;
        case OverwritePolicy::None:
            return keep(outputPath);
        case OverwritePolicy::Ask:
            break;
    }
    // No letter of the ordinary question replaces a source: only [r].
    return askOnTerminal(
        QStringLiteral("\"%1\"\nは、変換する画像の元のファイルです。元の画像を置き換えますか？\n"
                       "  [r] 元の画像を置き換える  [n] 置き換えない  [s] 全てスキップ"
                       "  [c] 全て中止 > ")
            .arg(platform::displayPath(outputPath)),
        {{'n', OverwriteAnswer::No},
         {'r', OverwriteAnswer::ReplaceSource},
         {'s', OverwriteAnswer::SkipAll},
         {'c', OverwriteAnswer::Cancel}});
}

OverwriteAnswer TerminalUser::askOnTerminal(
    const QString& question, std::initializer_list<std::pair<char, OverwriteAnswer>> answers) {
    // Without a terminal, or with an interrupt already requested, nothing is written and
    // questionAbandoned_ stays as it was.
    if (!terminal_ || interruptRequested()) {
        return OverwriteAnswer::Cancel;
    }
    closeProgress();
    for (;;) {
        // Inside the loop, so an answer that matches no letter brings the whole question again.
        terminal_->write(question);
        QByteArray line;
        switch (terminal_->readLine(line)) {
            case QuestionTerminal::Input::Line:
                break;
            case QuestionTerminal::Input::EndOfInput:  // no one left to answer
                questionAbandoned_ = true;
                [[fallthrough]];
            case QuestionTerminal::Input::Interrupted:
                // The cursor still stands behind the prompt; later output would otherwise continue
                // on that line.
                terminal_->write(QStringLiteral("\n"));
                return OverwriteAnswer::Cancel;
        }
        if (line.isEmpty() || line[0] == '\n') {
            return answers.begin()->second;
        }
        // Only the first byte counts, in either case: "No" is read as n. The cast to unsigned char
        // is needed because tolower() is undefined for negative values, which bytes of UTF-8 text
        // can be where char is signed.
        const char typed = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
        for (const auto& [letter, answer] : answers) {
            if (letter == typed) {
                return answer;
            }
        }
    }
}

}  // namespace kobaru::cli
