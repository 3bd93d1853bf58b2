// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/file_list.h"

#include "cli/interrupt.h"
#include "files/native_path.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace kobaru::cli {
namespace {

// The most one read() takes. next() asks for more only with an unfinished entry of at most 4095
// bytes left, so the parser's buffer stays within 4095 + 65536 bytes. readMore() keeps a block of
// this size on the stack.
constexpr qsizetype kReadBlock = 64 * 1024;

}  // namespace

void FileListParser::append(const char* data, qsizetype size) {
    // What was handed out already goes first, so the buffer stays bounded.
    if (start_ > 0) {
        buffer_.remove(0, start_);
        // The scan position moves with the bytes: start_ 10 and scanned_ 14 become 0 and 4. Left
        // at 14, it would make next() skip bytes it has not looked at.
        scanned_ -= start_;
        start_ = 0;
    }
    buffer_.append(data, size);
}

FileListParser::Status FileListParser::fail(QString text) {
    // A failure is final: next() answers Failed from now on. The message must be built before the
    // call, because next() reads it from the buffer cleared here.
    failed_ = true;
    error_ = std::move(text);
    buffer_.clear();
    start_ = scanned_ = 0;
    return Status::Failed;
}

FileListParser::Status FileListParser::next(QByteArray& entry) {
    const char end = separator_ == ListSeparator::Nul ? '\0' : '\n';
    // Goes round again only after an empty entry; every other case returns.
    while (!failed_) {
        const char* data = buffer_.constData();
        // Resumes where the last call ran out of bytes, so an entry that arrives in small pieces
        // is not scanned from its start each time.
        qsizetype at = scanned_;
        while (at < buffer_.size() && data[at] != end && data[at] != '\0') {
            ++at;
        }
        scanned_ = at;
        // Reached only in a list of lines: with NUL as the separator, the loop above stops at
        // nothing else.
        if (at < buffer_.size() && data[at] != end) {
            return fail(QStringLiteral("ファイル一覧の %1 行目に NUL 文字があります"
                                       "（NUL 区切りの一覧には -0 を付けてください）")
                            .arg(number_));
        }
        // The last entry may lack its separator: "a\nb" gives a and b. After "a\n" nothing is
        // left, and at > start_ keeps the end from counting as one more entry.
        const bool complete = at < buffer_.size() || (ended_ && at > start_);
        // Checked before completeness, so a list without any separator fails once it passes the
        // limit instead of being buffered on. 4095 bytes pass, 4096 fail.
        if (at - start_ > kMaxListEntryBytes) {
            const bool lines = separator_ == ListSeparator::Nul &&
                               std::memchr(data + start_, '\n', static_cast<size_t>(at - start_));
            return fail(QStringLiteral("ファイル一覧の %1 番目の項目が長すぎます（%2 バイトまで）%3")
                            .arg(number_)
                            .arg(kMaxListEntryBytes)
                            .arg(lines ? QStringLiteral("。改行区切りの一覧なら -0 を外してください")
                                       : QString()));
        }
        if (!complete) {
            return ended_ ? Status::End : Status::NeedMore;
        }
        const qsizetype begin = start_;
        // Steps over the separator. A last entry without one ends at the buffer's end, where at +
        // 1 would point past it.
        start_ = scanned_ = std::min(at + 1, buffer_.size());
        ++number_;
        if (at > begin) {
            emptyInARow_ = 0;
            entry = QByteArray(data + begin, at - begin);
            return Status::Entry;
        }
        // 4096 empty entries in a row are passed over, the next one fails. number_ has already
        // moved on, hence the - 1 in the message.
        if (++emptyInARow_ > kMaxEmptyEntriesInARow) {
            return fail(QStringLiteral("ファイル一覧に空の項目が %1 個を超えて続きます（%2 番目の項目まで）。"
                                       "一覧のファイルと -0 の要否を確かめてください")
                            .arg(kMaxEmptyEntriesInARow)
                            .arg(number_ - 1));
        }
    }
    return Status::Failed;
}

QString pathFromListEntry(const QByteArray& entry) {
    return platform::pathFromNative(entry);
}

std::optional<FileListReader> FileListReader::open(const QString& source,
                                                   ListSeparator separator, QString& error) {
    // Standard input is duplicated, so the reader owns a descriptor of its own in both cases. Only
    // the exact text "-" means standard input; a file of that name can be given as "./-".
    platform::UniqueFd fd(source == QLatin1String("-")
                              ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                              : ::open(platform::nativePath(source).constData(),
                                       O_RDONLY | O_CLOEXEC));
    if (!fd.isValid()) {
        error = QStringLiteral("ファイル一覧 %1 を読めません").arg(platform::displayPath(source));
        return std::nullopt;
    }
    return FileListReader(source, std::move(fd), separator);
}

FileListReader::FileListReader(QString source, platform::UniqueFd fd, ListSeparator separator)
    : source_(std::move(source)), fd_(std::move(fd)), parser_(separator) {}

bool FileListReader::nextIsReady() {
    if (ready_ || done_) {
        return true;
    }
    QByteArray entry;
    for (;;) {
        switch (parser_.next(entry)) {
            case FileListParser::Status::Entry:
                // Kept for next(), as the parser has already moved past this entry.
                ready_ = std::move(entry);
                return true;
            case FileListParser::Status::End:
            case FileListParser::Status::Failed:
                // Neither status is stored: the parser gives the same answer again when next()
                // asks it.
                return true;
            case FileListParser::Status::NeedMore:
                break;
        }
        pollfd watched{fd_.get(), POLLIN, 0};
        // A timeout of 0 only looks. With nothing to read yet, next() would have to wait.
        if (::poll(&watched, 1, 0) <= 0) {
            return false;
        }
        if (!readMore()) {
            // readMore() has set done_, so next() returns at once, with nothing.
            return true;
        }
    }
}

// Reads the next block, waiting for it (or for Ctrl+C); false when the list
// cannot be read on.
bool FileListReader::readMore() {
    for (;;) {
        if (interruptRequested()) {
            // failure_ stays unset, which tells an interrupted list from one that could not be
            // read.
            done_ = true;
            return false;
        }
        // Without a wake descriptor only the list is watched, and the second revents keeps its
        // initial 0.
        pollfd watched[2] = {{fd_.get(), POLLIN, 0}, {interruptWakeDescriptor(), POLLIN, 0}};
        if (::poll(watched, watched[1].fd >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) {
            break;
        }
        if (watched[1].revents != 0 || watched[0].revents == 0) {
            continue;  // Ctrl+C (seen at the top), or a signal
        }
        char block[kReadBlock];
        const ssize_t n = ::read(fd_.get(), block, sizeof block);
        // EAGAIN can come from a descriptor that was set non-blocking elsewhere; poll() then waits
        // again.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n < 0) {
            break;
        }
        if (n == 0) {
            // Still a success: the parser may hold a last entry without a separator, which next()
            // can now hand out.
            parser_.endOfInput();
        } else {
            parser_.append(block, n);
        }
        return true;
    }
    failure_ = QStringLiteral("ファイル一覧を読めません");
    done_ = true;
    return false;
}

std::optional<QString> FileListReader::next() {
    QByteArray entry;
    while (!done_) {
        if (ready_) {
            // Emptied as it is taken, or the same path would come twice. ready_ and done_ are
            // never set together, so the loop's condition loses no entry.
            entry = *std::exchange(ready_, std::nullopt);
            return pathFromListEntry(entry);
        }
        switch (parser_.next(entry)) {
            case FileListParser::Status::Entry:
                return pathFromListEntry(entry);
            case FileListParser::Status::End:
                done_ = true;
                break;
            case FileListParser::Status::Failed:
                failure_ = parser_.error();
                done_ = true;
                break;
            case FileListParser::Status::NeedMore:
                // The result needs no check: when reading fails or is interrupted, done_ ends the
                // loop.
                readMore();
                break;
        }
    }
    return std::nullopt;
}

}  // namespace kobaru::cli
