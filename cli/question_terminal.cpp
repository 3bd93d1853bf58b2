// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/question_terminal.h"

#include "cli/interrupt.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>

namespace kobaru::cli {

// Writes questions to the controlling terminal and reads the answers from it, through one
// descriptor. readLine hands out one line at a time and keeps what was typed beyond it in pending_
// for the next call. While it waits, it watches the interrupt pipe as well, so Ctrl+C wakes it
// whichever thread runs the signal handler.
std::optional<QuestionTerminal> QuestionTerminal::open() {
    platform::UniqueFd fd(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!fd.isValid()) {
        return std::nullopt;
    }
    return QuestionTerminal(std::move(fd));
}

void QuestionTerminal::write(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_.get(), data, static_cast<size_t>(left));
        if (n < 0) {
            // A write cut short by a signal is tried again unless that was Ctrl+C; on other errors
            // the rest of the text is dropped.
            if (errno == EINTR && !interruptRequested()) {
                continue;
            }
            return;
        }
        data += n;
        left -= n;
    }
}

QuestionTerminal::Input QuestionTerminal::readLine(QByteArray& line) {
    for (;;) {
        // Typed-ahead input comes first: "y\nn\n" read in one go answers this call with y and the
        // next with n, without waiting.
        if (const qsizetype end = pending_.indexOf('\n'); end >= 0) {
            line = pending_.left(end);
            pending_.remove(0, end + 1);
            return Input::Line;
        }
        if (interruptRequested()) {
            return Input::Interrupted;
        }
        pollfd watched[2] = {{fd_.get(), POLLIN, 0}, {interruptWakeDescriptor(), POLLIN, 0}};
        if (::poll(watched, watched[1].fd >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Input::EndOfInput;
        }
        if (watched[1].revents != 0) {
            continue;  // Ctrl+C: seen at the top
        }
        char buffer[256];
        const ssize_t n = ::read(fd_.get(), buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n <= 0) {
            // An unfinished line is handed over too, but reported as EndOfInput and not as Line.
            line = std::exchange(pending_, {});
            return Input::EndOfInput;
        }
        pending_.append(buffer, n);
    }
}

}  // namespace kobaru::cli
