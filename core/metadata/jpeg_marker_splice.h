// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/photo_metadata.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace kobaru {

// `jpeg` with `markers` (APPn codes 0xE0..0xEF, payloads of at most 65533
// bytes) written in order right after its SOI marker and the APP0 markers
// that follow it (JFIF and its extension stay first, as readers expect).
// Every other byte stays as it was. Nothing when `jpeg` does not start with
// SOI and whole marker segments up to that place, or a marker cannot be
// written.
std::optional<QByteArray> insertMarkersAfterApp0(const QByteArray& jpeg,
                                                 const std::vector<JpegMarker>& markers);

}  // namespace kobaru
