// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace platform {

// What went wrong in a registry operation.
enum class RegistryFailure {
    KeyClosed,     // the key object holds no key
    CannotRead,    // the store's file could not be read (subject: the file)
    KeyDeleted,    // the key is gone from the store (subject: the key's path)
    MissingValue,  // subject: the value's name
    WrongType,     // the value is stored with another type (subject: its name)
    InvalidName,   // no value may have this name (subject: the name)
    Busy,          // another program held the store's lock too long (subject: the file)
    CannotWrite,   // the store's file could not be written (subject: the value's name)
};

// A registry operation that failed. It names the failure and what it
// concerns; the program that shows it to a user words it (the tool's texts
// live with its settings).
class RegistryError : public std::exception {
  public:
    RegistryError(RegistryFailure failure, QString subject);

    RegistryFailure failure() const noexcept { return failure_; }
    const QString& subject() const noexcept { return subject_; }
    // For logs and programmers, in English.
    const char* what() const noexcept override { return what_.constData(); }

  private:
    RegistryFailure failure_;
    QString subject_;
    QByteArray what_;
};

}  // namespace platform
