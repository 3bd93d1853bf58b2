#include "platform/directory_search.h"

#include "platform/native_path.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

class DirectoryStream {
  public:
    explicit DirectoryStream(const QString& folder)
        : dir_(::opendir(nativePath(folder).constData())) {}
    ~DirectoryStream() {
        if (dir_ != nullptr) {
            ::closedir(dir_);
        }
    }
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;

    // The next entry's name, or nullptr at the end (or on a read error).
    const char* next() {
        const dirent* entry = dir_ != nullptr ? ::readdir(dir_) : nullptr;
        return entry != nullptr ? entry->d_name : nullptr;
    }

  private:
    DIR* dir_;
};

}  // namespace

QStringList searchJpegEntries(const QString& folder) {
    QStringList names;
    DirectoryStream stream(folder);
    while (const char* entry = stream.next()) {
        if (std::strcmp(entry, ".") == 0 || std::strcmp(entry, "..") == 0) {
            continue;
        }
        const QString name = pathFromNative(QByteArray(entry));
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
