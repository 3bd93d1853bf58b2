#include "platform/directory_search.h"

#include "platform/native_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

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

    // The next entry other than "." and "..", or nullptr at the end (or on a
    // read error).
    const dirent* next() {
        while (const dirent* entry = dir_ != nullptr ? ::readdir(dir_) : nullptr) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                return entry;
            }
        }
        return nullptr;
    }

    // Whether `entry` is a folder itself; a symbolic link to one is not.
    bool isFolder(const dirent* entry) const {
        if (entry->d_type != DT_UNKNOWN) {
            return entry->d_type == DT_DIR;
        }
        struct stat info {};
        return ::fstatat(::dirfd(dir_), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
               S_ISDIR(info.st_mode);
    }

  private:
    DIR* dir_;
};

bool isJpegName(const QString& name) {
    return name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
}

// Appends the listing of `folder` (which ends with a delimiter) to `names`,
// each name after `prefix`. The folder is read and closed before its
// sub-folders are, so a deep tree holds one folder open at a time.
void appendJpegTree(const QString& folder, const QString& prefix, QStringList& names) {
    QStringList pictures;
    QStringList subFolders;
    {
        DirectoryStream stream(folder);
        while (const dirent* entry = stream.next()) {
            const QString name = pathFromNative(QByteArray(entry->d_name));
            if (stream.isFolder(entry)) {
                if (!name.startsWith(u'.')) {
                    subFolders.append(name);
                }
            } else if (isJpegName(name)) {
                pictures.append(name);
            }
        }
    }
    sortFileList(pictures);
    sortFileList(subFolders);
    for (const QString& picture : pictures) {
        names.append(prefix + picture);
    }
    for (const QString& subFolder : subFolders) {
        appendJpegTree(folder + subFolder + u'/', prefix + subFolder + u'/', names);
    }
}

}  // namespace

QStringList searchJpegEntries(const QString& folder) {
    QStringList names;
    DirectoryStream stream(folder);
    while (const dirent* entry = stream.next()) {
        const QString name = pathFromNative(QByteArray(entry->d_name));
        if (isJpegName(name)) {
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

QStringList listJpegTree(const QString& folder) {
    QStringList names;
    appendJpegTree(folder.endsWith(u'/') ? folder : folder + u'/', QString(), names);
    return names;
}

}  // namespace platform
