// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/open_with_order.h"

#include "files/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace qbuninst {
namespace {

// The applications a list file names for `type` under its sections of
// types ("[MIME Cache]", "[Default Applications]").
QList<QByteArray> idsFor(const QByteArray& list, const QByteArray& type) {
    // Types listed before the first section header are not matched, since the scan starts outside
    // any section.
    bool inTypes = false;
    const QByteArray prefix = type + '=';
    for (const QByteArray& raw : list.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inTypes = line == "[MIME Cache]" || line == "[Default Applications]";
        } else if (inTypes && line.startsWith(prefix)) {
            // The first matching line decides. A closing ";" leaves an empty last id in the
            // result, which the caller's add drops.
            return line.mid(prefix.size()).split(';');
        }
    }
    return {};
}

// A missing or unreadable file reads as empty, so a later folder without these lists simply offers
// no applications.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Rewrites only lines that list one of our ids. With own id "k.desktop", the line
// "image/png=k.desktop;a.desktop;" and a later list offering "b.desktop;a.desktop;" for that type,
// the result is "image/png=a.desktop;b.desktop;k.desktop;".
QByteArray placeBehindOthers(const QByteArray& cache, const QStringList& ownIds,
                             const QList<QByteArray>& laterLists) {
    QList<QByteArray> own;
    for (const QString& id : ownIds) {
        own.append(id.toUtf8());
    }
    QList<QByteArray> lines = cache.split('\n');
    bool inCache = false;
    for (QByteArray& line : lines) {
        if (line.startsWith('[')) {
            inCache = line.trimmed() == "[MIME Cache]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Blank lines and lines with an empty type pass through unchanged.
        if (!inCache || equals <= 0) {
            continue;
        }
        const QByteArray type = line.left(equals);
        QList<QByteArray> others;
        QList<QByteArray> ours;
        const auto add = [&](const QByteArray& id) {
            if (id.isEmpty()) {
                return;
            }
            QList<QByteArray>& into = own.contains(id) ? ours : others;
            // A repeated id keeps its first position.
            if (!into.contains(id)) {
                into.append(id);
            }
        };
        for (const QByteArray& id : line.mid(equals + 1).split(';')) {
            add(id);
        }
        if (ours.isEmpty()) {
            continue;
        }
        for (const QByteArray& later : laterLists) {
            for (const QByteArray& id : idsFor(later, type)) {
                // An own id found only in a later list must not be added to a type this cache does
                // not list it for.
                if (!own.contains(id)) {
                    add(id);
                }
            }
        }
        line = type + '=' + (others + ours).join(';') + ';';
    }
    return lines.join('\n');
}

void keepEntriesBehindOthers(const QString& folder, const QStringList& entries) {
    const QString cachePath = folder + QStringLiteral("/mimeinfo.cache");
    QStringList searched;
    for (const QString& location :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        searched.append(QDir::cleanPath(location));
    }
    // Both sides are cleaned, so a trailing slash cannot hide a match.
    const qsizetype at = searched.indexOf(QDir::cleanPath(folder));
    if (at < 0 || !QFile::exists(cachePath)) {
        return;
    }
    QStringList ids;
    for (const QString& entry : entries) {
        // For example, "sub/k.desktop" below the folder becomes "sub-k.desktop".
        ids.append(QDir(folder).relativeFilePath(entry).replace(u'/', u'-'));
    }
    QList<QByteArray> later;
    for (const QString& next : searched.mid(at + 1)) {
        later.append(contentsOf(next + QStringLiteral("/defaults.list")));
        later.append(contentsOf(next + QStringLiteral("/mimeinfo.cache")));
    }
    const QByteArray cache = contentsOf(cachePath);
    const QByteArray placed = placeBehindOthers(cache, ids, later);
    // An unreadable cache gives empty text on both sides, so it is not overwritten.
    if (placed != cache) {
        platform::writeFileAtomically(cachePath, placed);
    }
}

}  // namespace qbuninst
