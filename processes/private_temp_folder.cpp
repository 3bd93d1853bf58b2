// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes/private_temp_folder.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace platform {
namespace {

// Makes `path` as a private folder, or accepts it when it already is one.
QString ensurePrivateFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // EEXIST is no failure here: the folder may remain from an earlier call, and the check below
    // decides whether it may be used.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    return isPrivateFolder(path) ? path : QString();
}

}  // namespace

bool isPrivateFolder(const QString& path) {
    struct stat info {};
    // lstat does not follow a link in the last component, so a link to a private folder still
    // fails S_ISDIR below.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return false;
    }
    // Mode 0700 & 077 is 0 and passes; 0750 & 077 leaves 050 and is refused.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

QString privateTempFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(u'/') && isPrivateFolder(runtime)) {
        return ensurePrivateFolder(runtime + QStringLiteral("/kobaru"));
    }
    QString shared = qEnvironmentVariable("TMPDIR");
    if (!shared.startsWith(u'/')) {
        shared = QStringLiteral("/tmp");
    }
    // "/tmp//" becomes "/tmp"; "/" becomes empty, which still gives an absolute path below.
    while (shared.endsWith(u'/')) {
        shared.chop(1);
    }
    return ensurePrivateFolder(shared + QStringLiteral("/kobaru-") + QString::number(::geteuid()));
}

}  // namespace platform
