// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/profile_file.h"

#include "files/atomic_file.h"
#include "store/file_update_lock.h"
#include "store/profile_text.h"

#include <QFile>

#include <limits>

namespace platform {
namespace {

// The file's text (empty when there is no file), or nothing when it exists
// but cannot be read.
std::optional<ProfileText> load(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return ProfileText();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return ProfileText(bytes);
}

// Reads treat a file that cannot be read as empty, as the Windows functions do.
ProfileText loadForReading(const QString& path) {
    return load(path).value_or(ProfileText());
}

}  // namespace

std::optional<int> parseProfileInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype digitsStart = i;
    long long number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        number = number * 10 + (text[i].unicode() - u'0');
        if (number > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            return std::nullopt;
        }
    }
    if (i == digitsStart) {
        return 0;
    }
    number = negative ? -number : number;
    if (number > std::numeric_limits<int>::max() || number < std::numeric_limits<int>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

QString ProfileFile::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    return loadForReading(path_).value(section, key).value_or(defaultValue);
}

int ProfileFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const std::optional<QString> text = loadForReading(path_).value(section, key);
    if (!text || text->isEmpty()) {
        return defaultValue;
    }
    return parseProfileInteger(*text).value_or(defaultValue);
}

template <class Edit>
bool ProfileFile::update(const Edit& edit) {
    const bool existed = QFile::exists(path_);
    const std::optional<FileUpdateLock> lock = FileUpdateLock::acquire(path_);
    if (!lock) {
        return false;
    }
    // A file that cannot be read is left alone rather than replaced by the
    // one key being written.
    std::optional<ProfileText> text = load(path_);
    const bool written =
        text && edit(*text) &&
        writeFileAtomically(path_, text->bytes(), Durability::Synced) == AtomicWriteResult::Written;
    if (!written && !existed) {
        QFile::remove(path_);  // the lock made an empty file: a refused write leaves none
    }
    return written;
}

bool ProfileFile::writeString(const QString& section, const QString& key, const QString& value) {
    return update([&](ProfileText& text) { return text.setValue(section, key, value); });
}

}  // namespace platform
