// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace platform {

// The text of a profile ("INI") file and the lookups and edits the Windows
// profile functions make on it:
//   - a line "[name]" starts a section; "key=value" lines belong to the last
//     section above them;
//   - section and key names ignore letter case; blanks (spaces and tabs)
//     around names and values do not count; a value between matching quotes
//     ('…' or "…") loses them;
//   - the first matching section and, in it, the first matching key count;
//   - a line that is not UTF-8, a line without "=", and lines before the
//     first section are skipped for key lookups; after a "[" line without
//     "]" no key is found until the next section.
// Edits change only the lines they concern: every other byte of the file,
// malformed lines included, stays as it was.
class ProfileText {
  public:
    ProfileText() = default;
    explicit ProfileText(const QByteArray& bytes);

    // The value of the key, or nothing when the section or key is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // Sets the key's value, adding the key at the end of its section and the
    // section at the end of the text when missing. The value is quoted when
    // it would otherwise not read back the same (blanks at its ends, matching
    // quotes around it). False, with nothing changed, for text a profile line
    // cannot hold: a line break, a section name with "]", a key with "=" or
    // starting with "[", an empty key or section name.
    bool setValue(const QString& section, const QString& key, const QString& value);

    QByteArray bytes() const;

  private:
    struct Range {
        size_t header;  // the "[section]" line
        size_t end;     // one past the section's last non-blank line
    };
    std::optional<Range> findSection(QStringView name) const;
    size_t insertSection(const QString& name);
    QByteArray newLine(const QString& text) const;  // in the file's line-end style

    std::vector<QByteArray> lines_;  // split at "\n"; a "\r" before it stays in the line
    bool crlf_ = false;
    bool finalLineEnd_ = true;
};

}  // namespace platform
