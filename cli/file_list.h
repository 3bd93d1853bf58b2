// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/unique_fd.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kobaru::cli {

// How the entries of a file list end: a line break, or a NUL byte (as
// "find -print0" writes them, for names that hold line breaks).
enum class ListSeparator { Newline, Nul };

// The longest entry a list may hold: the longest path the system takes.
inline constexpr qsizetype kMaxListEntryBytes = 4095;

// The most empty entries in a row a list may hold. A list is no list past
// them (/dev/zero read with -0, `yes ''`): reading on would never end.
inline constexpr int kMaxEmptyEntriesInARow = 4096;

// Splits the bytes of a file list into entries as they arrive, byte for
// byte: empty entries (a blank line, the end of the last entry) are left
// out, nothing else is removed, not even a carriage return or blanks. It
// holds at most one entry's bytes and the last block added, so an endless
// list costs no more memory than a short one: an entry longer than
// kMaxListEntryBytes fails, and so does a NUL byte in a list of lines (a
// list for -0 read without it) and a run of more than
// kMaxEmptyEntriesInARow empty entries.
class FileListParser {
  public:
    enum class Status { Entry, NeedMore, End, Failed };

    explicit FileListParser(ListSeparator separator) : separator_(separator) {}

    // Adds bytes read from the list; only after next() asked for more.
    void append(const char* data, qsizetype size);
    // No more bytes come.
    void endOfInput() { ended_ = true; }

    // The next entry into `entry`, or why there is none: more bytes are
    // needed, the list has ended, or it failed (error()).
    Status next(QByteArray& entry);
    const QString& error() const { return error_; }

  private:
    Status fail(QString text);

    ListSeparator separator_;
    QByteArray buffer_;
    qsizetype start_ = 0;    // where the next entry begins in buffer_
    qsizetype scanned_ = 0;  // buffer_ before this holds no separator of that entry
    qint64 number_ = 1;      // of the entry that begins at start_, counting empty ones
    int emptyInARow_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    QString error_;
};

// The path that one entry of a list names. Every entry goes through this
// one function: its bytes are the name (files/native_path.h), whatever
// they are.
QString pathFromListEntry(const QByteArray& entry);

// A file list read as it arrives, from a file or standard input ("-").
class FileListReader {
  public:
    // Nothing, with `error` set, when the list cannot be opened.
    static std::optional<FileListReader> open(const QString& source, ListSeparator separator,
                                              QString& error);

    // Whether next() answers without waiting for the list's writer.
    bool nextIsReady();
    // The next path; nothing at the end of the list, when it failed
    // (failure()) or when Ctrl+C was pressed while waiting for it.
    std::optional<QString> next();
    const std::optional<QString>& failure() const { return failure_; }
    const QString& source() const { return source_; }

  private:
    FileListReader(QString source, platform::UniqueFd fd, ListSeparator separator);
    bool readMore();

    QString source_;
    platform::UniqueFd fd_;
    FileListParser parser_;
    std::optional<QByteArray> ready_;
    bool done_ = false;
    std::optional<QString> failure_;
};

}  // namespace kobaru::cli
