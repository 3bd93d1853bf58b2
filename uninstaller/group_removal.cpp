// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/group_removal.h"

#include "files/path_rules.h"
#include "processes/programs_folder.h"
#include "uninstaller/file_removal.h"

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

// Removes a menu group's folder unless its name is that of a Startup group. RemoveGroupFolder
// locates the programs folder, compares the group's last component with startupNames, and calls
// removeEmptyFolder if none matches. The names are collected on each call, as one of them is read
// from the registry.
const QString kShellFolders =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders");

// The last component of a path written with either delimiter.
QString lastComponent(QString path) {
    // Without this, "Tools/Kobaru/" would yield an empty name.
    while (path.endsWith(u'/') || path.endsWith(u'\\')) {
        path.chop(1);
    }
    const qsizetype at = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // With no delimiter, at is -1 and the whole text is returned.
    return path.mid(at + 1);
}

}  // namespace

QStringList startupNames(RegistryAccess& registry) {
    const QString fromRegistry = lastComponent(
        registry.readString(platform::RegistryRoot::CurrentUser, kShellFolders, u"Startup"_s)
            .value_or(QString()));
    // The first entry is empty when the registry has no value, so callers must skip empty names.
    return {fromRegistry,
            QStringLiteral("ｽﾀｰﾄｱｯﾌﾟ"),
            QStringLiteral("スタートアップ"),
            QStringLiteral("Startup"),
            QStringLiteral("ｽﾀｰﾄ ｱｯﾌﾟ"),
            QStringLiteral("Start Up"),
            QStringLiteral("すたーとあっぷ"),
            platform::autostartFolderName()};
}

bool RemoveGroupFolder(bool common, const QString& group, RegistryAccess& registry) {
    const QString programs = platform::programsFolder(common);
    if (programs.isEmpty()) {
        return false;
    }
    const QString name = lastComponent(group);
    // Compared exactly, as the names are spelled; an empty registry name
    // matches nothing.
    for (const QString& startup : startupNames(registry)) {
        if (!startup.isEmpty() && name == startup) {
            return true;
        }
    }
    // The whole relative path is used here: for "Tools/Kobaru" the folder Kobaru goes and Tools
    // stays.
    return removeEmptyFolder(platform::withTrailingDelimiter(programs) + group);
}

}  // namespace qbuninst
