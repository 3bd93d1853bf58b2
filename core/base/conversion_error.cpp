// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/conversion_error.h"

#include <string.h>

namespace kobaru {

// Builds the failure records for pictures a library refused, and the log text a thrown
// ConversionError carries, which is composed once at construction.
Failure badPicture(QString format, QString reason) {
    return pictureFailure(FailureKind::BadPicture, std::move(format), std::move(reason));
}

Failure pictureFailure(FailureKind kind, QString format, QString reason) {
    Failure failure{kind};
    failure.format = std::move(format);
    // Libraries end their messages with line breaks, or put them inside.
    failure.detail = reason.simplified();
    return failure;
}

Failure libraryError(QString format, int code, QString reason) {
    // The reason is stored unsimplified here, so line breaks in it reach the detail and the log
    // text.
    Failure failure{FailureKind::LibraryError, {}, 0, code, std::move(reason)};
    failure.format = std::move(format);
    return failure;
}

namespace {

// Unset parts are left out: kind LibraryError, path a.png, format PNG, code 5 and detail "bad"
// give "failure 4 of a.png: PNG #5: bad".
QByteArray describe(const Failure& failure) {
    QByteArray text = "failure " + QByteArray::number(static_cast<int>(failure.kind));
    if (!failure.path.isEmpty()) {
        text += " of " + failure.path.toUtf8();
    }
    if (failure.errorNumber != 0) {
        text += QByteArray(": ") + ::strerrordesc_np(failure.errorNumber);
    }
    if (failure.libraryCode != 0) {
        const QByteArray library = failure.format.isEmpty() ? "library" : failure.format.toUtf8();
        text += ": " + library + " #" + QByteArray::number(failure.libraryCode);
    }
    if (!failure.detail.isEmpty()) {
        text += ": " + failure.detail.toUtf8();
    }
    return text;
}

}  // namespace

// describe reads failure_ after the move, so failure_ must stay declared before what_.
ConversionError::ConversionError(Failure failure)
    : failure_(std::move(failure)), what_(describe(failure_)) {}

Failure withPath(Failure failure, const QString& path) {
    // The first path set wins, so nested namingFile calls keep the innermost name.
    if (failure.path.isEmpty()) {
        failure.path = path;
    }
    return failure;
}

}  // namespace kobaru
