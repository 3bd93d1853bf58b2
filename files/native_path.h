// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QUrl;

// File names on Linux are bytes, and not every name is UTF-8 (a Shift-JIS
// name from an old camera card, say). Paths travel through the programs as
// QString; bytes that are not valid UTF-8 ride along as the lone surrogates
// U+DC80..U+DCFF, one per byte ("surrogate escapes"), so that every name can
// be listed, opened and written back byte for byte. Every file-system call
// on a picture path turns it into bytes with nativePath(); QFile, QFileInfo
// and QDir would lose such names.
namespace platform {

// The bytes of a path for the operating system: escapes become their raw
// byte, everything else UTF-8 (a lone surrogate that is no escape becomes
// U+FFFD, as no name read from the disk holds one).
QByteArray nativePath(const QString& path);

// A name read from the system: valid UTF-8 sequences decode as usual, each
// byte of an invalid one becomes its escape. nativePath(pathFromNative(b))
// is b for every byte string b.
QString pathFromNative(const QByteArray& bytes);

// A path (or any text a user or a file gave, a list entry, a preset's name)
// as it is shown to the user, in a terminal or a window: what would steer
// the terminal or the text's layout instead of showing is written out, so
// that a name can neither move the cursor, colour the screen nor break or
// reverse a line. Each escaped byte (not UTF-8) becomes \xNN; TAB, LF and CR
// become \t, \n and \r; another C0 control or DEL \xNN; a C1 control, a
// line or paragraph separator or a bidirectional mark \uNNNN. A backslash
// stays as it is. For showing only: never for a file operation.
QString displayPath(const QString& path);

// The path of a local "file:" URL (a dropped file, say), its percent-encoded
// bytes taken as they are: QUrl::toLocalFile() would replace those that are
// not UTF-8.
QString pathFromFileUrl(const QUrl& url);

// The program's arguments after its name, decoded as names are (Qt's own
// QCoreApplication::arguments() replaces bytes that are not UTF-8).
QStringList argumentsFromNative(int argc, const char* const* argv);

}  // namespace platform
