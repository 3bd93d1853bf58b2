// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/directory_search.h"

#include "files/file_status.h"
#include "files/native_path.h"
#include "files/photo_file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

class DirectoryStream {
  public:
    explicit DirectoryStream(const QString& folder)
        : dir_(::opendir(nativePath(folder).constData())), failed_(dir_ == nullptr) {}
    ~DirectoryStream() {
        if (dir_ != nullptr) {
            ::closedir(dir_);
        }
    }
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;

    // The next entry other than "." and "..", or nullptr at the end (or on a
    // read error: failed()).
    const dirent* next() {
        while (dir_ != nullptr) {
            errno = 0;
            const dirent* entry = ::readdir(dir_);
            if (entry == nullptr) {
                failed_ = failed_ || errno != 0;
                return nullptr;
            }
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                return entry;
            }
        }
        return nullptr;
    }

    // The folder could not be opened (no permission, a path past the
    // system's length limit, ...) or not read to its end.
    bool failed() const { return failed_; }

    // Whether the sub-folder `entry` is the folder `identity` names.
    bool isSameFolder(const dirent* entry, const std::optional<FileIdentity>& identity) const {
        struct stat info {};
        return identity &&
               ::fstatat(::dirfd(dir_), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
               static_cast<quint64>(info.st_dev) == identity->device &&
               static_cast<quint64>(info.st_ino) == identity->inode;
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
    bool failed_;
};

void noteUnreadable(const DirectoryStream& stream, const QString& folder, QStringList* unreadable) {
    if (stream.failed() && unreadable != nullptr) {
        unreadable->append(folder);
    }
}

// Appends the listing of `folder` (which ends with a delimiter) to `names`,
// each name after `prefix`. The folder is read and closed before its
// sub-folders are, so a deep tree holds one folder open at a time.
void appendPhotoTree(const QString& folder, const QString& prefix, QStringList& names,
                    const std::optional<FileIdentity>& skipped, QStringList* unreadable) {
    QStringList pictures;
    QStringList subFolders;
    {
        DirectoryStream stream(folder);
        while (const dirent* entry = stream.next()) {
            const QString name = pathFromNative(QByteArray(entry->d_name));
            if (stream.isFolder(entry)) {
                if (!name.startsWith(u'.') && !stream.isSameFolder(entry, skipped)) {
                    subFolders.append(name);
                }
            } else if (isPhotoFileName(name)) {
                pictures.append(name);
            }
        }
        noteUnreadable(stream, folder.chopped(1), unreadable);
    }
    sortFileList(pictures);
    sortFileList(subFolders);
    for (const QString& picture : pictures) {
        names.append(prefix + picture);
    }
    for (const QString& subFolder : subFolders) {
        appendPhotoTree(folder + subFolder + u'/', prefix + subFolder + u'/', names, skipped,
                       unreadable);
    }
}

}  // namespace

QStringList searchPhotoEntries(const QString& folder, QStringList* unreadable) {
    QStringList names;
    DirectoryStream stream(folder);
    while (const dirent* entry = stream.next()) {
        const QString name = pathFromNative(QByteArray(entry->d_name));
        if (isPhotoFileName(name)) {
            names.append(name);
        }
    }
    noteUnreadable(stream, folder, unreadable);
    return names;
}

bool fileListLess(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

void sortFileList(QStringList& names) {
    std::stable_sort(names.begin(), names.end(), fileListLess);
}

QStringList listPhotoFolder(const QString& folder, QStringList* unreadable) {
    QStringList names = searchPhotoEntries(folder, unreadable);
    sortFileList(names);
    return names;
}

QStringList listPhotoTree(const QString& folder, const QString& skippedFolder,
                         QStringList* unreadable) {
    QStringList names;
    const std::optional<FileIdentity> skipped =
        skippedFolder.isEmpty() ? std::nullopt : fileIdentity(skippedFolder);
    appendPhotoTree(folder.endsWith(u'/') ? folder : folder + u'/', QString(), names, skipped,
                   unreadable);
    return names;
}

}  // namespace platform
