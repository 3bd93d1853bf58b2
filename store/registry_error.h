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
    NotAFile,      // the store's file is a folder, a pipe, a device... (subject: the file)
    NoFolder,      // there is no place for the store: no home folder is set
    KeyDeleted,    // the key is gone from the store (subject: the key's path)
    MissingValue,  // subject: the value's name
    WrongType,     // the value is stored with another type (subject: its name)
    InvalidName,   // no key or value may have this name (subject: the name)
    Busy,          // another program held the store's lock too long (subject: the file)
    CannotWrite,   // the store's file (or its folder) could not be written (subject: that path)
};

// What lies where a store file should be, for NotAFile.
enum class RegistryFileType { Other, Folder, Pipe, Device, Socket };

// A registry operation that failed. It names the failure, what it concerns
// and, when the system refused, the system's reason (errno); the program
// that shows it to a user words it (the tool's texts live with its settings).
class RegistryError : public std::exception {
  public:
    RegistryError(RegistryFailure failure, QString subject, int errorNumber = 0,
                  RegistryFileType fileType = RegistryFileType::Other);

    RegistryFailure failure() const noexcept { return failure_; }
    const QString& subject() const noexcept { return subject_; }
    int errorNumber() const noexcept { return errorNumber_; }  // 0: no system call failed
    RegistryFileType fileType() const noexcept { return fileType_; }
    // For logs and programmers, in English.
    const char* what() const noexcept override { return what_.constData(); }

  private:
    RegistryFailure failure_;
    QString subject_;
    int errorNumber_;
    RegistryFileType fileType_;
    QByteArray what_;
};

}  // namespace platform
