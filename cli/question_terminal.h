// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/unique_fd.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kobaru::cli {

// The controlling terminal (/dev/tty), where the overwrite question is asked
// and answered even when standard error goes to a log or standard input
// comes from a pipe.
class QuestionTerminal {
  public:
    // Nothing when the process has no controlling terminal.
    static std::optional<QuestionTerminal> open();

    void write(const QString& text);

    enum class Input { Line, EndOfInput, Interrupted };
    // Waits for one line (Enter) and puts it, without the line end, into
    // `line`; Ctrl+C ends the wait at once.
    Input readLine(QByteArray& line);

  private:
    explicit QuestionTerminal(platform::UniqueFd fd) : fd_(std::move(fd)) {}
    platform::UniqueFd fd_;
    QByteArray pending_;  // typed after the line last read
};

}  // namespace kobaru::cli
