// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace kobaru {

// `path` shortened with ShortenPath to `width` pixels as drawn in `font`.
QString shortenedPath(const QString& path, int width, const QFont& font);

}  // namespace kobaru
