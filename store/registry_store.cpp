// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/registry_store.h"

#include "files/atomic_file.h"
#include "files/native_path.h"
#include "files/unique_fd.h"
#include "store/file_update_lock.h"
#include "store/reg_file_format.h"
#include "store/registry_error.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <algorithm>

namespace platform {
namespace {

// Keeps each root's tree in one text file and turns every access into a whole-file reading or a
// whole-file replacement. load() first reads without the lock and falls back to update() when the
// text does not parse. update() locks, reads again, moves an unparsable file aside and starts
// over, then lets the caller's function edit the fresh tree before the file is written or removed.
// Files moved aside wait in notices_ until they are taken, while setAsideFiles() finds them again
// by their names in the folder.
constexpr QStringView kSetAsideMark = u".unreadable-";

RegistryFileType fileTypeOf(unsigned mode) {
    // S_IFMT masks off the permission bits, leaving only the kind of file to compare.
    switch (mode & S_IFMT) {
        case S_IFDIR:
            return RegistryFileType::Folder;
        case S_IFIFO:
            return RegistryFileType::Pipe;
        case S_IFCHR:
        case S_IFBLK:
            return RegistryFileType::Device;
        case S_IFSOCK:
            return RegistryFileType::Socket;
        default:
            return RegistryFileType::Other;
    }
}

// Being [[noreturn]], it may end a switch case in update() without a break.
[[noreturn]] void refuseOddFile(const QString& path, unsigned mode) {
    throw RegistryError(RegistryFailure::NotAFile, path, 0, fileTypeOf(mode));
}

// The whole file in one reading of one open file. Without blocking: a pipe
// in the file's place is refused, not waited on. Nothing when there is none.
std::optional<QByteArray> readStoreFile(const QString& path) {
    const QByteArray name = nativePath(path);
    // O_NONBLOCK lets the open of a pipe without a writer return at once, and O_NOCTTY keeps a
    // terminal found here from becoming the controlling one. The kind of file is judged only
    // afterwards.
    const UniqueFd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.isValid()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw RegistryError(RegistryFailure::CannotRead, path, errno);
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced in between.
    if (::fstat(fd.get(), &info) != 0) {
        throw RegistryError(RegistryFailure::CannotRead, path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        refuseOddFile(path, info.st_mode);
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // A signal that interrupts the read before any byte arrives is no failure; the same read
        // is tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw RegistryError(RegistryFailure::CannotRead, path, errno);
        }
        if (n == 0) {
            return bytes;
        }
        bytes.append(buffer, n);
    }
}

// mkdir -p that keeps the system's reason for the folder it could not make.
void makeFolders(const QString& folder) {
    const QByteArray path = nativePath(folder);
    // The search starts at 1 to skip the leading slash of an absolute path. "/a/b/c" makes "/a",
    // then "/a/b", and with no slash left (-1) the whole path, after which the loop ends.
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST) {
            throw RegistryError(RegistryFailure::CannotWrite, pathFromNative(part), errno);
        }
        if (slash < 0) {
            break;
        }
    }
    // EEXIST above also comes from a plain file of that name, so the last part must still prove to
    // be a folder. stat() follows links, so a link to a folder will do.
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        throw RegistryError(RegistryFailure::CannotWrite, folder, errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        throw RegistryError(RegistryFailure::CannotWrite, folder, ENOTDIR);
    }
}

}  // namespace

QString RegistryStore::filePath(RegistryRoot root) const {
    return folder_ + u'/' + registryRootName(root) + QStringLiteral(".reg");
}

void RegistryStore::requireFolder() const {
    if (folder_.isEmpty()) {
        throw RegistryError(RegistryFailure::NoFolder, {});
    }
}

// Leaves `tree` untouched when the text does not parse; a missing file is a normal result and
// gives an empty tree named after the root. Failures to open or read throw instead of being
// reported as Unreadable, so such a file is not moved aside.
RegistryStore::ReadState RegistryStore::read(RegistryRoot root, RegistryNode& tree) const {
    requireFolder();
    const std::optional<QByteArray> text = readStoreFile(filePath(root));
    if (!text) {
        tree = RegistryNode(registryRootName(root));
        return ReadState::Missing;
    }
    std::optional<RegistryNode> parsed = parseRegFile(*text, root);
    if (!parsed) {
        return ReadState::Unreadable;
    }
    tree = std::move(*parsed);
    return ReadState::Read;
}

// Called under the file's lock, with the file found unreadable there.
bool RegistryStore::moveAside(RegistryRoot root) {
    const QString path = filePath(root);
    const QString dated = path + kSetAsideMark +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = dated;
    // A second file set aside within the same second gets "-2" after its time, the next one "-3",
    // since rename() would silently replace an existing target.
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = dated + u'-' + QString::number(n);
    }
    if (::rename(nativePath(path).constData(), nativePath(target).constData()) != 0) {
        return false;
    }
    // Noted only after the rename succeeded, so a notice always names a move that took place.
    notices_.push_back({path, target});
    return true;
}

void RegistryStore::ensureFolder() const {
    requireFolder();
    if (QFileInfo(folder_).isDir()) {
        return;
    }
    // The store holds the user's settings: other users have no business there.
    makeFolders(folder_);
}

// The usual reading takes no lock, which is enough because writers replace the file whole.
RegistryNode RegistryStore::load(RegistryRoot root) {
    RegistryNode tree;
    if (read(root, tree) != ReadState::Unreadable) {
        return tree;
    }
    // Settle it under the lock: a writer may have replaced the file meanwhile.
    update(root, [&](RegistryNode& current) {
        // Runs once update() has a tree that parsed, or an empty one after moving the file aside.
        // Answering false keeps update() from writing the tree back.
        tree = current;
        return false;
    });
    return tree;
}

// `change` runs at most once per call: only the passes before it, which move a file aside, start
// the loop again. After it each path returns or throws.
void RegistryStore::update(RegistryRoot root, const std::function<bool(RegistryNode&)>& change) {
    ensureFolder();
    const QString path = filePath(root);
    for (;;) {
        LockRefusal refusal;
        // Declared inside the loop, so the lock ends with each pass. After a move it belongs to
        // the file that was moved, and the next pass must take a new one on the path.
        const std::optional<FileUpdateLock> lock = FileUpdateLock::acquire(path, &refusal);
        if (!lock) {
            switch (refusal.failure) {
                case LockFailure::Busy:
                    throw RegistryError(RegistryFailure::Busy, path);
                case LockFailure::NotAFile:
                    refuseOddFile(path, refusal.fileType);
                case LockFailure::CannotOpen:
                    throw RegistryError(RegistryFailure::CannotWrite, path, refusal.errorNumber);
            }
        }
        RegistryNode tree;
        if (read(root, tree) == ReadState::Unreadable) {
            if (!moveAside(root)) {
                throw RegistryError(RegistryFailure::CannotWrite, path, errno);
            }
            continue;  // the path is free now: lock whatever lies there next
        }
        // The answer is kept rather than acted on at once, because an empty tree has its file
        // removed even when nothing was changed.
        const bool changed = change(tree);
        if (tree.values().empty() && tree.subKeys().empty()) {
            // A root that holds nothing keeps no file (a missing file reads as
            // an empty root), so removing the last key leaves nothing behind,
            // nor does the empty file the lock made.
            if (::unlink(nativePath(path).constData()) != 0 && errno != ENOENT) {
                throw RegistryError(RegistryFailure::CannotWrite, path, errno);
            }
            return;
        }
        if (!changed) {
            return;
        }
        int cause = 0;
        if (writeFileAtomically(path, formatRegFile(tree, root), Durability::Synced, std::nullopt,
                                &cause) != AtomicWriteResult::Written) {
            throw RegistryError(RegistryFailure::CannotWrite, path, cause);
        }
        return;
    }
}

// Looks in the folder rather than in notices_, so files set aside by earlier runs or other
// processes are listed too. The filePath of each entry is the root's usual path, where a newer
// file may lie by now.
std::vector<RegistryNotice> RegistryStore::setAsideFiles() const {
    std::vector<RegistryNotice> found;
    if (folder_.isEmpty()) {
        return found;
    }
    const QDir dir(folder_);
    for (const RegistryRoot root : kRegistryRoots) {
        const QString file = registryRootName(root) + QStringLiteral(".reg");
        // Matches the names moveAside() builds from the same mark; changing the mark would hide
        // files set aside before.
        const QStringList names =
            dir.entryList({file + kSetAsideMark + u'*'}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& name : names) {
            found.push_back({filePath(root), dir.filePath(name)});
        }
    }
    // The dated names sort by their time within one root.
    std::stable_sort(found.begin(), found.end(),
                     [](const RegistryNotice& a, const RegistryNotice& b) {
                         // Comparing from the mark on leaves the root's name out. Whole paths
                         // would put the HKEY_CLASSES_ROOT files ahead of the HKEY_CURRENT_USER
                         // ones whatever their times.
                         return a.movedTo.mid(a.movedTo.indexOf(kSetAsideMark)) <
                                b.movedTo.mid(b.movedTo.indexOf(kSetAsideMark));
                     });
    return found;
}

}  // namespace platform
