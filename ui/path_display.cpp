// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/path_display.h"

#include "files/path_rules.h"

#include <QFontMetrics>

namespace kobaru {

// Hands ShortenPath a callback that measures text by its horizontal advance in `font`, so the
// limit counts in pixels.
QString shortenedPath(const QString& path, int width, const QFont& font) {
    const QFontMetrics metrics(font);
    return platform::ShortenPath(
        path, width, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
}

}  // namespace kobaru
