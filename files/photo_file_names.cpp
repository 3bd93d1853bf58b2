// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/photo_file_names.h"

#include <algorithm>

namespace platform {
namespace {

// Decides by a file's name alone whether it counts as a photo or a JPEG, and builds the dialog
// patterns from the same list. photoExtensions starts with the entries of jpegExtensions, so a
// JPEG name is always a photo name too.
bool endsWithAny(QStringView name, const QStringList& extensions) {
    return std::any_of(extensions.begin(), extensions.end(), [&](const QString& extension) {
        return name.endsWith(extension, Qt::CaseInsensitive);
    });
}

const QStringList& jpegExtensions() {
    // Built on the first call and kept until the program exits, so the returned reference stays
    // valid; C++ makes this initialisation thread-safe.
    static const QStringList extensions{QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                        QStringLiteral(".jpe")};
    return extensions;
}

}  // namespace

const QStringList& photoExtensions() {
    static const QStringList extensions =
        jpegExtensions() +
        QStringList{QStringLiteral(".heic"), QStringLiteral(".heif"), QStringLiteral(".hif"),
                    QStringLiteral(".avif"), QStringLiteral(".png"),  QStringLiteral(".webp"),
                    QStringLiteral(".tif"),  QStringLiteral(".tiff"), QStringLiteral(".gif"),
                    QStringLiteral(".bmp")};
    return extensions;
}

bool isPhotoFileName(QStringView name) {
    return endsWithAny(name, photoExtensions());
}

bool isJpegFileName(QStringView name) {
    return endsWithAny(name, jpegExtensions());
}

QString photoNamePatterns() {
    QStringList patterns;
    for (const QString& extension : photoExtensions()) {
        // Each extension gives two neighbouring patterns, so the 13 extensions make 26, separated
        // by single spaces.
        patterns.append(QLatin1Char('*') + extension);
        patterns.append(QLatin1Char('*') + extension.toUpper());
    }
    return patterns.join(QLatin1Char(' '));
}

}  // namespace platform
