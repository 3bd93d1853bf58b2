// SPDX-License-Identifier: GPL-3.0-or-later
// Lookups and edits of arbitrary profile text: never a crash or a hang, and
// an accepted edit is what a lookup then finds, also after the text has been
// written out and read again.
//
// Input: a first line "section<TAB>key<TAB>value" naming what to look up and
// write, then the file's text.
#include "store/profile_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool hasOuterBlanks(const QString& name) {
    return name.trimmed() != name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf('\n');
    const QList<QByteArray> words = input.left(newline < 0 ? 0 : newline).split('\t');
    const QString section = QString::fromUtf8(words.value(0));
    const QString key = QString::fromUtf8(words.value(1));
    const QString value = QString::fromUtf8(words.value(2));

    platform::ProfileText text(newline < 0 ? input : input.mid(newline + 1));
    text.value(section, key);

    const bool plainNames = !hasOuterBlanks(section) && !hasOuterBlanks(key);
    platform::ProfileText edited = text;
    if (edited.setValue(section, key, value) && plainNames) {
        check(edited.value(section, key) == value);
        check(platform::ProfileText(edited.bytes()).value(section, key) == value);
    }
    return 0;
}
