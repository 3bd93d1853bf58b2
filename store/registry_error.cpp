// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/registry_error.h"

#include <cstring>

namespace platform {
namespace {

const char* describe(RegistryFailure failure) {
    switch (failure) {
        case RegistryFailure::KeyClosed:
            return "registry key not open";
        case RegistryFailure::CannotRead:
            return "cannot read registry file";
        case RegistryFailure::NotAFile:
            return "registry file is not a regular file";
        case RegistryFailure::NoFolder:
            return "no folder for the registry (HOME is not set)";
        case RegistryFailure::KeyDeleted:
            return "registry key deleted";
        case RegistryFailure::MissingValue:
            return "registry value missing";
        case RegistryFailure::WrongType:
            return "registry value of the wrong type";
        case RegistryFailure::InvalidName:
            return "invalid registry name";
        case RegistryFailure::Busy:
            return "registry file locked by another program";
        case RegistryFailure::CannotWrite:
            return "cannot write registry file";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new failure gets no text.
    return "registry error";
}

const char* reason(int errorNumber) {
    // This GNU function gives the untranslated text, which keeps what() in English, and null for a
    // number it does not know.
    const char* text = ::strerrordesc_np(errorNumber);
    return text != nullptr ? text : "unknown error";
}

}  // namespace

// The message is built once here, so what() only hands out a pointer and cannot throw. It reads
// subject_ because the parameter has been moved from. CannotRead with subject "/tmp/a.reg" and
// EACCES gives "cannot read registry file: /tmp/a.reg (Permission denied)"; an empty subject or a
// zero error number drops its part.
RegistryError::RegistryError(RegistryFailure failure, QString subject, int errorNumber,
                             RegistryFileType fileType)
    : failure_(failure),
      subject_(std::move(subject)),
      errorNumber_(errorNumber),
      fileType_(fileType),
      what_(QByteArray(describe(failure)) +
            (subject_.isEmpty() ? QByteArray() : ": " + subject_.toUtf8()) +
            (errorNumber_ == 0 ? QByteArray() : QByteArray(" (") + reason(errorNumber_) + ')')) {}

}  // namespace platform
