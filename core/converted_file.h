// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_times.h"

#include <QByteArray>

#include <optional>

namespace kobaru {

// What converting one file gives its writer.
struct ConvertedFile {
    QByteArray bytes;  // the new JPEG file
    // With KeepDates, the source's times as they were before the conversion
    // read it: the new file gets them. Without, none.
    std::optional<platform::FileTimes> sourceTimes;
};

}  // namespace kobaru
