// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace qbuninst {

// The desktop's caches that list what the files named in `files` provide,
// brought up to date after those files were added or removed, so that the
// menu and "Open with" show the change at once: the MIME cache
// (mimeinfo.cache, by update-desktop-database) of the applications folder
// above each desktop entry, and the icon cache (icon-theme.cache, by
// gtk-update-icon-cache) of the icon theme each icon belongs to. Only caches
// that exist are refreshed (a folder without one is read directly), and
// only with the tools that are installed. `makeMimeCache` also makes a
// missing MIME cache; the paths of the caches it made are returned. In a
// MIME cache the entries of `files` come after every other application
// offered for the same type (keepEntriesBehindOthers), so that they never
// become the default of a desktop that has none chosen.
QStringList refreshDesktopCaches(const QStringList& files, bool makeMimeCache = false);

}  // namespace qbuninst
