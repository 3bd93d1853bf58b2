// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/registry_error.h"

namespace platform {
namespace {

// Builds the English text of a registry exception: a fixed phrase for the failure, then the
// subject when there is one, as in "registry value missing: Sharp".
const char* describe(RegistryFailure failure) {
    switch (failure) {
        case RegistryFailure::KeyClosed:
            return "registry key not open";
        case RegistryFailure::CannotRead:
            return "cannot read registry file";
        case RegistryFailure::KeyDeleted:
            return "registry key deleted";
        case RegistryFailure::MissingValue:
            return "registry value missing";
        case RegistryFailure::WrongType:
            return "registry value of the wrong type";
        case RegistryFailure::InvalidName:
            return "invalid registry value name";
        case RegistryFailure::Busy:
            return "registry file locked by another program";
        case RegistryFailure::CannotWrite:
            return "cannot write registry value";
    }
    // Reached only for a number that matches no enumerator.
    return "registry error";
}

}  // namespace

// The text is built from `subject_`, not the parameter, which has been moved from by then; this
// relies on `subject_` being declared before `what_`.
RegistryError::RegistryError(RegistryFailure failure, QString subject)
    : failure_(failure),
      subject_(std::move(subject)),
      what_(QByteArray(describe(failure)) +
            (subject_.isEmpty() ? QByteArray() : ": " + subject_.toUtf8())) {}

}  // namespace platform
