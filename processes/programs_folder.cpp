// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes/programs_folder.h"

#include <QStringList>

namespace platform {
namespace {

// An XDG folder variable counts only when it holds an absolute path.
QString absoluteEnvironmentPath(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return value.startsWith(u'/') ? value : QString();
}

QString withoutTrailingDelimiters(QString path) {
    // The size test keeps the root folder: "/data//" becomes "/data", but "/" stays "/".
    while (path.size() > 1 && path.endsWith(u'/')) {
        path.chop(1);
    }
    return path;
}

}  // namespace

// The branch for all users always has a default to fall back on; only the branch for one user can
// return an empty path.
QString programsFolder(bool allUsers) {
    if (allUsers) {
        QString first;
        const QStringList folders =
            qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts);
        for (const QString& folder : folders) {
            // Relative entries are passed over: "share:/opt/share/:/usr/share" gives
            // "/opt/share/applications".
            if (folder.startsWith(u'/')) {
                first = folder;
                break;
            }
        }
        if (first.isEmpty()) {
            first = QStringLiteral("/usr/local/share");
        }
        return withoutTrailingDelimiters(first) + QStringLiteral("/applications");
    }
    QString data = absoluteEnvironmentPath("XDG_DATA_HOME");
    // Also taken when XDG_DATA_HOME is set but relative, since absoluteEnvironmentPath() returns
    // that as empty.
    if (data.isEmpty()) {
        const QString home = absoluteEnvironmentPath("HOME");
        // Going on without a home would produce "/.local/share/applications", a folder at the root
        // that belongs to no user.
        if (home.isEmpty()) {
            return {};
        }
        data = withoutTrailingDelimiters(home) + QStringLiteral("/.local/share");
    }
    return withoutTrailingDelimiters(data) + QStringLiteral("/applications");
}

QString autostartFolderName() {
    return QStringLiteral("autostart");
}

}  // namespace platform
