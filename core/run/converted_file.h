// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_times.h"

#include <QByteArray>

#include <optional>

namespace kobaru {

// What converting one file gives its writer.
struct ConvertedFile {
    QByteArray bytes;  // the new file, in the output format
    // With KeepDates, the source's times as they were before the conversion
    // read it: the new file gets them. Without, none.
    std::optional<platform::FileTimes> sourceTimes;
    qint64 sourceBytes = 0;  // the size of the file read
    // Under a file-size limit: the file is over it even at the lowest
    // quality (and written at that quality).
    bool overSizeLimit = false;
    // The source was cut short: its missing part is filled in (EncodedPhoto).
    bool cutShort = false;
};

}  // namespace kobaru
