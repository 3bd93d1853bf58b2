// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qbuninst {

// A desktop without a default chosen for a type opens it with the first
// application listed for it, looking in the user's applications folder
// before the system's. A per-user installation's entry, listed alone in
// the user's MIME cache, would so come before the viewer the user had:
// Kobaru belongs under "Open with", never as the default. These put an
// installation's entries after every other application offered for the
// same type, so that they are still offered but never first.

// `cache` (a mimeinfo.cache) with the desktop ids `ownIds` moved behind the
// other applications of each type they are listed for: those of the same
// cache, then those of `laterLists` (the defaults.list and mimeinfo.cache
// of each folder looked in after this one, in that order).
QByteArray placeBehindOthers(const QByteArray& cache, const QStringList& ownIds,
                             const QList<QByteArray>& laterLists);

// The same for the MIME cache of the applications folder `folder`, when
// there is one and it is one of the folders the desktop looks in; the
// later folders are those that follow it. The entries' ids are their paths
// below `folder` with "-" for "/".
void keepEntriesBehindOthers(const QString& folder, const QStringList& entries);

}  // namespace qbuninst
