// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/desktop_caches.h"

#include "uninstaller/open_with_order.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace qbuninst {
namespace {

// Sorts the files by path into applications folders and icon themes, keeps each folder once, and
// then runs the matching cache tool on it where its cache calls for that. The sorting looks at the
// names alone, so it works for files already removed. A tool that is missing or fails is not
// reported.
constexpr int kToolTimeoutMs = 60000;

// The folder "applications" a desktop entry lies in or below (menu groups
// are sub-folders); empty when there is none.
QString applicationsFolderOf(const QString& entry) {
    QStringList parts = QDir::cleanPath(entry).split(u'/');
    // Drops the file's own name, then climbs to the nearest match:
    // "/usr/share/applications/games/a.desktop" gives "/usr/share/applications". Without a match
    // the list runs empty and so does the result.
    parts.removeLast();
    while (!parts.isEmpty() && parts.last() != QLatin1String("applications")) {
        parts.removeLast();
    }
    return parts.join(u'/');
}

// The icon theme folder of an icon laid out as THEME/SIZE/CONTEXT/NAME
// below an "icons" folder; empty for any other file.
QString iconThemeOf(const QString& file) {
    const QStringList parts = QDir::cleanPath(file).split(u'/');
    const qsizetype n = parts.size();
    // "/usr/share/icons/hicolor/48x48/apps/a.png" has 8 parts, the first one empty; part 3 is
    // "icons", and the first 5 form the theme folder. The length test keeps the index from going
    // negative.
    if (n < 5 || parts[n - 5] != QLatin1String("icons")) {
        return {};
    }
    return parts.mid(0, n - 3).join(u'/');
}

void runTool(const char* name, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (program.isEmpty()) {
        return;
    }
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    // Blocks the caller for up to a minute; a tool still running then is killed when the QProcess
    // is destroyed.
    tool.waitForFinished(kToolTimeoutMs);
}

}  // namespace

QStringList refreshDesktopCaches(const QStringList& files, bool makeMimeCache) {
    QStringList applications;
    QStringList themes;
    for (const QString& file : files) {
        if (file.endsWith(QLatin1String(".desktop"))) {
            const QString folder = applicationsFolderOf(file);
            if (!folder.isEmpty() && !applications.contains(folder)) {
                applications.append(folder);
            }
        } else if (const QString theme = iconThemeOf(file);
                   !theme.isEmpty() && !themes.contains(theme)) {
            themes.append(theme);
        }
    }
    QStringList made;
    for (const QString& folder : applications) {
        const QString cache = folder + QStringLiteral("/mimeinfo.cache");
        const bool existed = QFileInfo::exists(cache);
        if ((existed || makeMimeCache) && QFileInfo(folder).isDir()) {
            runTool("update-desktop-database", {QStringLiteral("-q"), folder});
            if (!existed && QFileInfo::exists(cache)) {
                made.append(cache);
            }
            QStringList entries;
            for (const QString& file : files) {
                if (file.endsWith(QLatin1String(".desktop")) && applicationsFolderOf(file) == folder) {
                    entries.append(file);
                }
            }
            keepEntriesBehindOthers(folder, entries);
        }
    }
    for (const QString& theme : themes) {
        if (QFileInfo::exists(theme + QStringLiteral("/icon-theme.cache"))) {
            runTool("gtk-update-icon-cache",
                    {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("-f"), theme});
        }
    }
    return made;
}

}  // namespace qbuninst
