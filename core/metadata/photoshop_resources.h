// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Photoshop resources of APP13 markers, where JPEG files keep IPTC: a
// sequence of "8BIM" blocks, which may go on from one APP13 marker to the
// next. Resources are taken and written as they came, byte for byte.

#include "core/base/jpeg_marker.h"

#include <QByteArray>

#include <vector>

namespace kobaru {

// The resources that still hold for a converted picture — the IPTC record
// and its digest — each whole, in their order, from the joined APP13
// markers. Empty when there is no IPTC record. The others (a thumbnail,
// print and layer settings) describe the old file.
QByteArray iptcResources(const std::vector<JpegMarker>& markers);

// `resources` in as many APP13 markers as they need.
std::vector<JpegMarker> photoshopMarkers(const QByteArray& resources);

}  // namespace kobaru
