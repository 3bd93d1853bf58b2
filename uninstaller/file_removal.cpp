// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/file_removal.h"

#include "files/path_rules.h"
#include "uninstaller/texts.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>
#include <array>

namespace qbuninst {
namespace {

// Deletes installed files and empty folders by direct system calls. DeleteInstalledFile lifts the
// write protection, has deleteSideFiles remove the companions, then unlinks the file. Companions
// pass through DeleteInstalledFile again, but the recursion stops there, since neither list holds
// .hlp, .exe or .com. Companions are logged here, while the named file's result is just returned.
constexpr std::array<const char*, 2> kHelpSideFiles = {".gid", ".fts"};
constexpr std::array<const char*, 3> kProgramSideFiles = {".pif", ".ini", ".dat"};

// The file itself, never what a symbolic link points to.
bool statPath(const QString& path, struct stat& info) {
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

void clearReadOnly(const QString& path) {
    struct stat info {};
    // chmod follows symbolic links, so anything but a regular file is left alone; otherwise a
    // link's target would change its mode.
    if (statPath(path, info) && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
        ::chmod(QFile::encodeName(path).constData(), (info.st_mode & 07777) | S_IWUSR);
    }
}

template <size_t N>
void deleteSideFiles(const QString& path, const std::array<const char*, N>& extensions,
                     LogSink& log) {
    // Both callers have matched a four-character extension: "/a/tool.exe" becomes "/a/tool".
    const QString stem = path.left(path.size() - 4);
    for (const char* extension : extensions) {
        const QString side = stem + QLatin1String(extension);
        struct stat info {};
        // A missing companion gets no log line.
        if (statPath(side, info) && !S_ISDIR(info.st_mode)) {
            const bool deleted = DeleteInstalledFile(side, log);
            log.AppendLogLine(texts::kFilePrefix, side, texts::resultWord(deleted));
        }
    }
}

}  // namespace

bool DeleteInstalledFile(const QString& path, LogSink& log) {
    clearReadOnly(path);
    const QString extension = platform::extensionPart(path);
    if (extension.compare(QLatin1String(".hlp"), Qt::CaseInsensitive) == 0) {
        deleteSideFiles(path, kHelpSideFiles, log);
    } else if (extension.compare(QLatin1String(".exe"), Qt::CaseInsensitive) == 0 ||
               extension.compare(QLatin1String(".com"), Qt::CaseInsensitive) == 0) {
        deleteSideFiles(path, kProgramSideFiles, log);
    }
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool removeEmptyFolder(const QString& path) {
    // rmdir refuses a folder that still has entries, so no separate check for emptiness is needed.
    return ::rmdir(QFile::encodeName(path).constData()) == 0;
}

}  // namespace qbuninst
