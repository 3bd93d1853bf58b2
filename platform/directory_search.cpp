#include "platform/directory_search.h"

#include <QDirIterator>

#include <algorithm>

namespace platform {

QStringList searchJpegEntries(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) {
            names.append(name);
        }
    }
    return names;
}

bool fileListLess(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

void sortFileList(QStringList& names) {
    std::stable_sort(names.begin(), names.end(), fileListLess);
}

QStringList listJpegFolder(const QString& folder) {
    QStringList names = searchJpegEntries(folder);
    sortFileList(names);
    return names;
}

}  // namespace platform
