// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/registry_store.h"

#include "files/atomic_file.h"
#include "store/file_update_lock.h"
#include "store/reg_file_format.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <cerrno>

namespace platform {

QString RegistryStore::filePath(RegistryRoot root) const {
    return folder_ + u'/' + registryRootName(root) + QStringLiteral(".reg");
}

RegistryStore::ReadState RegistryStore::read(RegistryRoot root, RegistryNode& tree) const {
    QFile file(filePath(root));
    if (!file.exists()) {
        tree = RegistryNode(registryRootName(root));
        return ReadState::Missing;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return ReadState::Failed;
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return ReadState::Failed;
    }
    std::optional<RegistryNode> parsed = parseRegFile(text, root);
    if (!parsed) {
        return ReadState::Unreadable;
    }
    tree = std::move(*parsed);
    return ReadState::Read;
}

// Called under the file's lock, with the file found unreadable there.
bool RegistryStore::moveAside(RegistryRoot root) {
    const QString path = filePath(root);
    const QString dated = path + QStringLiteral(".unreadable-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = dated;
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = dated + u'-' + QString::number(n);
    }
    if (!QFile::rename(path, target)) {
        return false;
    }
    notices_.push_back({path, target});
    return true;
}

bool RegistryStore::ensureFolder() const {
    QDir dir(folder_);
    if (dir.exists()) {
        return true;
    }
    if (!dir.mkpath(QStringLiteral("."))) {
        return false;
    }
    // The store holds the user's settings: other users have no business there.
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

std::optional<RegistryNode> RegistryStore::load(RegistryRoot root) {
    RegistryNode tree;
    switch (read(root, tree)) {
        case ReadState::Read:
        case ReadState::Missing:
            return tree;
        case ReadState::Failed:
            return std::nullopt;
        case ReadState::Unreadable:
            break;
    }
    // Settle it under the lock: a writer may have replaced the file meanwhile.
    if (update(root, [](RegistryNode&) { return false; }) != Update::Done) {
        return std::nullopt;
    }
    const ReadState again = read(root, tree);
    if (again != ReadState::Read && again != ReadState::Missing) {
        return std::nullopt;
    }
    return tree;
}

RegistryStore::Update RegistryStore::update(RegistryRoot root,
                                            const std::function<bool(RegistryNode&)>& change) {
    if (!ensureFolder()) {
        return Update::Failed;
    }
    for (;;) {
        LockFailure failure = LockFailure::CannotOpen;
        const std::optional<FileUpdateLock> lock =
            FileUpdateLock::acquire(filePath(root), &failure);
        if (!lock) {
            return failure == LockFailure::Busy ? Update::Busy : Update::Failed;
        }
        RegistryNode tree;
        switch (read(root, tree)) {
            case ReadState::Read:
            case ReadState::Missing:
                break;
            case ReadState::Failed:
                return Update::Failed;
            case ReadState::Unreadable:
                if (!moveAside(root)) {
                    return Update::Failed;
                }
                continue;  // the path is free now: lock whatever lies there next
        }
        const bool changed = change(tree);
        if (tree.values().empty() && tree.subKeys().empty()) {
            // A root that holds nothing keeps no file (a missing file reads as
            // an empty root), so removing the last key leaves nothing behind,
            // nor does the empty file the lock made.
            return ::unlink(QFile::encodeName(filePath(root)).constData()) == 0 || errno == ENOENT
                       ? Update::Done
                       : Update::Failed;
        }
        if (!changed) {
            return Update::Done;
        }
        return writeFileAtomically(filePath(root), formatRegFile(tree, root), Durability::Synced) ==
                       AtomicWriteResult::Written
                   ? Update::Done
                   : Update::Failed;
    }
}

}  // namespace platform
