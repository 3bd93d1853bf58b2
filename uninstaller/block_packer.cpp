// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/block_packer.h"

#include "files/atomic_file.h"
#include "files/file_reader.h"
#include "uninstaller/uninstall_block.h"

#include <QFile>

namespace qbuninst {

// Reads the whole program into memory, refuses it if the marker occurs anywhere, and writes
// program and block together in one atomic replacement before setting the permissions. An
// unreadable or refused source leaves the output untouched.
PackResult packProgram(const QString& source, const QByteArray& plainBody, const QString& output) {
    QByteArray program;
    if (platform::readWholeFile(source, program) != platform::ReadResult::Read) {
        return PackResult::SourceUnreadable;
    }
    if (program.contains(blockMarker())) {
        return PackResult::SourceHasBlock;
    }
    if (platform::writeFileAtomically(output, program + packBlock(plainBody)) !=
        platform::AtomicWriteResult::Written) {
        return PackResult::CannotWrite;
    }
    const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // The file is already in place here, so CannotWrite can also mean that only the permissions
    // failed.
    return QFile::setPermissions(output, executable) ? PackResult::Packed : PackResult::CannotWrite;
}

}  // namespace qbuninst
