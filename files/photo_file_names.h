// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform {

// The extensions of the photo files the tools read, lower case with their
// dot: JPEG, HEIC/HEIF, AVIF, PNG, WebP, TIFF, GIF and BMP. A file is listed
// by its name; what it holds is decided by its first bytes when it is read.
const QStringList& photoExtensions();

// Whether `name` ends with one of photoExtensions(), in any letter case.
bool isPhotoFileName(QStringView name);
// Whether it ends with a JPEG extension (.jpg, .jpeg, .jpe), in any case.
bool isJpegFileName(QStringView name);

// "*.jpg *.JPG *.jpeg *.JPEG …": the patterns of photoExtensions() in lower
// and upper case, for a file dialog (whose match may heed the case).
QString photoNamePatterns();

}  // namespace platform
