#include "platform/path_rules.h"

#include <QFileInfo>

namespace platform {

QString StripTrailingDelimiter(const QString& folder)
{
    if (folder.endsWith(kPathDelimiter)) {
        return folder.left(folder.size() - 1);
    }
    return folder;
}

QString folderPart(const QString& path)
{
    const qsizetype last = path.lastIndexOf(kPathDelimiter);
    if (last < 0) {
        return {};
    }
    if (last == 0) {
        return path.left(1);  // the root keeps its delimiter, as a drive root does
    }
    return path.left(last);
}

QString fileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(kPathDelimiter) + 1);
}

QString extensionPart(const QString& path)
{
    const QString name = fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString joinPath(const QString& folder, const QString& name)
{
    return StripTrailingDelimiter(folder) + kPathDelimiter + name;
}

bool FolderCheck(const QString& path)
{
    const QString stripped = StripTrailingDelimiter(path);
    if (!stripped.isEmpty() && QFileInfo(stripped).isDir()) {
        return true;
    }
    return QFileInfo(stripped + kPathDelimiter).isDir();
}

}  // namespace platform
