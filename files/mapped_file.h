// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_reader.h"
#include "files/file_times.h"
#include "files/unique_fd.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>

namespace platform {

// A plain file's bytes mapped into memory, read only, instead of read whole:
// only the pages a decode touches are read, so a photo followed by gigabytes
// of anything costs its own size. Opened under the same rules as
// readWholeFile (plain files only, none another program is writing).
//
// A file that another program shortens while it is mapped would end the
// process (SIGBUS) at the first page past its new end: such a page is
// replaced by zeros instead, and the file counts as changed. Whether it
// changed at all (its size, its modification time, a page lost) is for the
// caller to ask once it has read what it needs (changedSinceOpened). A file
// that cannot be mapped (or more at once than the handler keeps track of)
// is read whole instead.
class MappedFile {
  public:
    // The mapping, or nothing with the cause in `result` and `errorNumber`
    // (as readWholeFile gives them). `timesBeforeReading` as readWholeFile's.
    static std::unique_ptr<MappedFile> open(const QString& path, ReadResult& result,
                                            FileTimes* timesBeforeReading = nullptr,
                                            int* errorNumber = nullptr);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The file's bytes as they were mapped, valid while this object lives
    // (a view: nothing is copied).
    QByteArray bytes() const;
    // Whether the file's size or modification time is no longer what it was
    // when it was opened, or a page of it vanished while it was read.
    bool changedSinceOpened() const;

  private:
    MappedFile(UniqueFd file, void* data, std::size_t size, long long sizeAtOpen,
               const struct timespec& modifiedAtOpen);

    UniqueFd file_;
    void* data_ = nullptr;
    std::size_t size_ = 0;
    long long sizeAtOpen_ = 0;
    struct timespec modifiedAtOpen_ {};
    int slot_ = -1;  // in the table of mappings the SIGBUS handler knows
    QByteArray read_;  // the bytes, where the file could not be mapped
};

}  // namespace platform
