// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// A profile ("INI") file read and written by path, as the Windows profile
// functions do it (lookup rules in profile_text.h). Every call reads the file
// afresh; a missing or unreadable file reads as empty. Values are never cut
// short: a path read back is the whole path that was written.
//
// Writes replace the file atomically (temporary file, flushed to disk, then
// renamed over it) under a lock that other processes honour, re-reading it
// first; the rest of the file stays byte for byte.
class ProfileFile {
  public:
    explicit ProfileFile(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    // The key's value; `defaultValue` when the file, section or key is
    // missing. A key present with an empty value gives "".
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;

    // The key's value read as a decimal integer: blanks, an optional sign and
    // the digits up to the first other character ("12ab" is 12, "ab" is 0).
    // `defaultValue` when the key is missing, its value empty, or the number
    // does not fit in an int (rather than a different number).
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    // Sets the key's value (creating the file, section or key as needed).
    // False when the text cannot be stored (see ProfileText::setValue) or the
    // file cannot be written; the file is then unchanged.
    bool writeString(const QString& section, const QString& key, const QString& value);

  private:
    template <class Edit>
    bool update(const Edit& edit);

    QString path_;
};

// The integer rule of readInteger on a value text.
std::optional<int> parseProfileInteger(const QString& text);

}  // namespace platform
