// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/failure_scope.h"

#include "files/file_status.h"

#include <cerrno>

namespace kobaru {
namespace {

// An output that could not be created or written: the device's fault stops
// the run; a refusal (no such folder, no permission, a file standing where
// a sub-folder should be) only when the save folder itself no longer takes
// files, else the fault is that file's place alone.
bool outputFaultStopsTheRun(int errorNumber, const QString& saveFolder) {
    switch (errorNumber) {
        case ENOSPC:
        case EDQUOT:
        case EROFS:
        case EIO:
            return true;
        default:
            return !platform::isWritableFolder(saveFolder);
    }
}

}  // namespace

bool stopsTheRun(const Failure& failure, const QString& saveFolder) {
    switch (failure.kind) {
        case FailureKind::MissingSaveFolder:
        case FailureKind::ListFailed:
        case FailureKind::NotAnInteger:
        case FailureKind::ScaleOutOfRange:
            return true;
        case FailureKind::CannotCreate:
        case FailureKind::WriteFailed:
            return outputFaultStopsTheRun(failure.errorNumber, saveFolder);
        case FailureKind::CannotOpen:
        case FailureKind::ReadFailed:
        case FailureKind::EmptyFile:
        case FailureKind::NotAPicture:
        case FailureKind::LibraryError:
        case FailureKind::BadPicture:
        case FailureKind::TooManyScans:
        case FailureKind::SourceChanged:
        case FailureKind::OutOfMemory:
        case FailureKind::PictureTooLarge:
        case FailureKind::InvalidSize:
        case FailureKind::DataCutShort:
        case FailureKind::BeyondLimits:
        case FailureKind::NoSize:
        case FailureKind::Unexpected:
            break;
    }
    return false;
}

}  // namespace kobaru
