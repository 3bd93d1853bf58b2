// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/picture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kobaru::testing {

// Runs `program` with `arguments` and answers what it wrote to its standard
// output; a program that cannot start, fails or takes over a minute fails
// the calling test (ADD_FAILURE) and gives no bytes.
QByteArray programOutput(const QString& program, const QStringList& arguments);

// The picture of a binary PNM file (P5 grey, P6 RGB; a maxval over 255 is
// rounded to 8 bits), as 24-bit RGB. Empty bytes or a malformed file give an
// empty picture.
Picture pictureOfPnm(const QByteArray& pnm);

// The reference decode of a photo file by another program: `program` with
// `arguments`, which must write a PNM picture to standard output (for
// example "convert", {"file.png[0]", "-depth", "8", "ppm:-"}).
Picture referenceDecode(const QString& program, const QStringList& arguments);

// `picture` (24-bit) as cjpeg, another encoder than ours, writes it at
// quality 90 with `options` (sampling, restarts, progression...).
QByteArray cjpegOf(const Picture& picture, const QStringList& options);

}  // namespace kobaru::testing
