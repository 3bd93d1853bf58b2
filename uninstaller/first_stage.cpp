// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/first_stage.h"

#include "files/file_reader.h"
#include "processes/named_event.h"
#include "files/path_rules.h"
#include "processes/private_temp_folder.h"
#include "processes/process_handle.h"
#include "processes/process_start.h"
#include "processes/tick_count.h"
#include "files/unique_fd.h"
#include "uninstaller/second_stage.h"
#include "uninstaller/uninstall_block.h"
#include "uninstaller/uninstall_data.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace qbuninst {
namespace {

constexpr int kEventPollMs = 200;
constexpr std::uint32_t kDataFileNameAttempts = 1000;
constexpr int kFolderAttempts = 3;

}  // namespace

QString dataFilePath(const QString& folder, std::uint32_t tick) {
    return platform::withTrailingDelimiter(folder) + QStringLiteral("$$$qbuninst") +
           QString::number(static_cast<qint32>(tick)) + QStringLiteral(".ini");
}

DataFileResult writeDataFile(const QString& path, const QByteArray& body) {
    return writeNewFile(path, body, 0600);
}

DataFileResult writeNewFile(const QString& path, const QByteArray& body, mode_t mode) {
    platform::UniqueFd file(::open(QFile::encodeName(path).constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!file.isValid()) {
        return errno == EEXIST ? DataFileResult::NameTaken : DataFileResult::Failed;
    }
    if (::fchmod(file.get(), mode) != 0) {  // whatever the umask took away
        file.reset();
        ::unlink(QFile::encodeName(path).constData());
        return DataFileResult::Failed;
    }
    qsizetype written = 0;
    while (written < body.size()) {
        const ssize_t result = ::write(file.get(), body.constData() + written,
                                       static_cast<size_t>(body.size() - written));
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            file.reset();
            ::unlink(QFile::encodeName(path).constData());
            return DataFileResult::Failed;
        }
        written += result;
    }
    return DataFileResult::Written;
}

bool copyProgram(const QString& image, const QString& copy) {
    QByteArray bytes;
    if (platform::readWholeFile(image, bytes) != platform::ReadResult::Read) {
        return false;
    }
    const QString staging = copy + u'.' + QString::number(::getpid());
    const QByteArray stagingName = QFile::encodeName(staging);
    ::unlink(stagingName.constData());  // left by an ended run that had our id
    if (writeNewFile(staging, bytes, 0700) != DataFileResult::Written) {
        return false;
    }
    if (::rename(stagingName.constData(), QFile::encodeName(copy).constData()) != 0) {
        ::unlink(stagingName.constData());
        return false;
    }
    return true;
}

namespace {

// The data file, written under the name for the current tick count. Two
// first stages started in the same millisecond would otherwise share one
// file, and the second stage that ends first would delete it under the
// other: a name that is taken moves on to the next count. Empty on failure.
QString writeDataFileForNow(const QString& folder, const QByteArray& body) {
    const std::uint32_t tick = platform::tickCount();
    for (std::uint32_t step = 0; step < kDataFileNameAttempts; ++step) {
        const QString path = dataFilePath(folder, tick + step);
        switch (writeDataFile(path, body)) {
            case DataFileResult::Written:
                return path;
            case DataFileResult::NameTaken:
                continue;
            case DataFileResult::Failed:
                return {};
        }
    }
    return {};
}

}  // namespace

int RunFirstStage(const FirstStageContext& context) {
    std::optional<QByteArray> body = ReadAppendedBlock(context.programImage);
    if (!body) {
        context.showError(ErrorNumber::ReadData);
        return 0;
    }
    UnscrambleBody(*body);
    // Another run's second stage removes the private folder once it is
    // empty: should that happen between making it and writing into it,
    // the folder is made again.
    QString folder;
    QString dataFile;
    for (int attempt = 0; attempt < kFolderAttempts && dataFile.isEmpty(); ++attempt) {
        folder = platform::privateTempFolder();
        if (!folder.isEmpty()) {
            dataFile = writeDataFileForNow(folder, *body);
        }
    }
    if (dataFile.isEmpty()) {
        context.showError(ErrorNumber::WriteData);
        return 0;
    }
    body.reset();
    UninstallData(dataFile).writeGeneral(context.ownProgramPath, ::getpid());

    const QString copy = platform::withTrailingDelimiter(folder) + QStringLiteral("qbuninst.bin");
    platform::NamedEvent event;
    event.create(syncEventNameFor(folder));
    // The second stage of another uninstaller that ends just now removes its
    // own copy of that name, which may be ours by then: the copy is made
    // again and started again.
    pid_t secondStage = -1;
    for (int attempt = 0; attempt < kFolderAttempts && secondStage <= 0; ++attempt) {
        copyProgram(context.programImage, copy);
        secondStage = platform::startProcess(copy, {QStringLiteral("/u") + dataFile}, folder);
    }
    if (secondStage <= 0) {
        context.showError(ErrorNumber::Start);
        return 0;
    }
    // Released by the event; a second stage that ends without setting it
    // (it crashed, or was killed) must not leave this process waiting for
    // ever.
    const platform::ProcessHandle child = platform::ProcessHandle::open(secondStage);
    while (!event.wait(kEventPollMs)) {
        if (!event.isOpen() || child.hasEnded()) {
            break;
        }
    }
    return 0;
}

}  // namespace qbuninst
