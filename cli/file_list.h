#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kobaru::cli {

// How the entries of a file list end: a line break, or a NUL byte (as
// "find -print0" writes them, for names that hold line breaks).
enum class ListSeparator { Newline, Nul };

// The entries of a file list, byte for byte: split at the separator, with
// empty entries (a blank line, the end of the last entry) left out. Nothing
// else is removed, not even a carriage return or blanks.
QList<QByteArray> splitFileList(const QByteArray& bytes, ListSeparator separator);

// The path that one entry of a list names. Every entry goes through this
// one function, so the way names that are not UTF-8 are carried can change
// here alone.
QString pathFromListEntry(const QByteArray& entry);

// Reads the file list at `source` ("-": standard input) whole and gives its
// paths; nothing, with `error` set, when it cannot be read.
std::optional<QStringList> readFileList(const QString& source, ListSeparator separator,
                                        QString& error);

}  // namespace kobaru::cli
