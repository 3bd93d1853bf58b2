// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/install_record.h"

#include "files/path_rules.h"
#include "store/profile_file.h"
#include "store/profile_text.h"
#include "store/registry_tree.h"
#include "uninstaller/uninstall_data.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace qbuninst {
namespace {

// Prepares the lists that an uninstallation works through. mergeUninstallData works in memory: it
// joins each list of two profile texts and returns a new text, so a key it does not copy is
// dropped. recordNewRegistryKeys appends to a data file on disk instead. Both store a list as keys
// numbered from 0, the form that readNumberedList is given here, with a missing key read as an
// empty string.
QStringList listOf(const platform::ProfileText& text, const QString& section) {
    return readNumberedList(
        [&](const QString& key) { return text.value(section, key).value_or(QString()); });
}

// `first`, then the entries of `second` it lacks that `keep` accepts.
QStringList joined(QStringList first, const QStringList& second,
                   const std::function<bool(const QString&)>& keep = {}) {
    // The check runs against the growing list, so an entry repeated in second is added once;
    // repeats within first stay.
    for (const QString& entry : second) {
        if (!first.contains(entry) && (!keep || keep(entry))) {
            first.append(entry);
        }
    }
    return first;
}

// Deepest first: a path below another has more delimiters.
QStringList deepestFirst(QStringList paths, QChar delimiter) {
    // "/opt/a/b/" has four delimiters and sorts before "/opt/a/" with three. The sort is stable,
    // so entries of equal depth keep their recorded order.
    std::stable_sort(paths.begin(), paths.end(), [delimiter](const QString& a, const QString& b) {
        return a.count(delimiter) > b.count(delimiter);
    });
    return paths;
}

bool isFolderEntry(const QString& entry) {
    return entry.endsWith(platform::kPathDelimiter);
}

void setList(platform::ProfileText& text, const QString& section, const QStringList& entries) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        text.setValue(section, QString::number(i), entries[i]);
    }
}

bool appendToList(platform::ProfileFile& file, const QString& section, const QString& entry) {
    // The list is read again for each entry, so its size is the next free number: entries 0 to 2
    // give 3. An entry already present counts as success and writes nothing.
    const QStringList entries = UninstallData(file.path()).list(section);
    return entries.contains(entry) ||
           file.writeString(section, QString::number(entries.size()), entry);
}

}  // namespace

QByteArray mergeUninstallData(const QByteArray& current, const QByteArray& earlier) {
    const platform::ProfileText now(current);
    const platform::ProfileText before(earlier);
    platform::ProfileText merged;

    merged.setValue(sections::kOptions, keys::kUninstallKey,
                    now.value(sections::kOptions, keys::kUninstallKey).value_or(QString()));

    // An earlier file that is gone already would only give a failure line.
    const auto stillThere = [](const QString& entry) {
        // Folders pass even when gone. exists() follows links and is false for a dangling one,
        // hence the separate test for links.
        return isFolderEntry(entry) || QFileInfo(entry).exists() || QFileInfo(entry).isSymLink();
    };
    QStringList files;
    QStringList folders;
    for (const QString& entry :
         joined(listOf(now, sections::kFiles), listOf(before, sections::kFiles), stillThere)) {
        (isFolderEntry(entry) ? folders : files).append(entry);
    }
    // Files precede folders, so that a folder's own files have had their turn before it does.
    setList(merged, sections::kFiles, files + deepestFirst(folders, platform::kPathDelimiter));

    merged.setValue(sections::kGroup, keys::kCommonGroup,
                    now.value(sections::kGroup, keys::kCommonGroup).value_or(QStringLiteral("0")));
    setList(merged, sections::kGroup,
            joined(listOf(now, sections::kGroup), listOf(before, sections::kGroup)));

    for (const platform::RegistryRoot root : platform::kRegistryRoots) {
        const QString trees = sections::registryTreesSection(root);
        setList(merged, trees, joined(listOf(now, trees), listOf(before, trees)));
    }
    for (const platform::RegistryRoot root : platform::kRegistryRoots) {
        const QString ifEmpty = sections::registryIfEmptySection(root);
        setList(merged, ifEmpty,
                deepestFirst(joined(listOf(now, ifEmpty), listOf(before, ifEmpty)), u'\\'));
    }
    return merged.bytes();
}

bool recordNewRegistryKeys(const QString& dataFile, platform::Registry& registry,
                           platform::RegistryRoot root, const QString& path) {
    // A path that cannot be split returns false before the data file is touched.
    const std::optional<QStringList> names = platform::splitRegistryPath(path);
    if (!names) {
        return false;
    }
    platform::ProfileFile file(dataFile);
    bool written = true;
    // Starting at size - 1 leaves out the key itself and goes from the deepest parent upwards:
    // "A\B\C" checks "A\B", then "A". A single name has nothing above it.
    for (qsizetype depth = names->size() - 1; depth > 0; --depth) {
        const QString above = names->mid(0, depth).join(u'\\');
        if (!registry.openKey(root, above)) {
            // The append stands left of && so that it still runs after an earlier one has failed.
            written = appendToList(file, sections::registryIfEmptySection(root), above) && written;
        }
    }
    // cleanPath drops a trailing slash; with it, the first step up from "/a/b/" would be "/a/b"
    // again. The walk stops at the first folder that exists, or at the root.
    for (QString folder = QDir::cleanPath(registry.folder());
         !QFileInfo::exists(folder) && folder != QStringLiteral("/");
         folder = QFileInfo(folder).path()) {
        // The trailing slash is what marks the entry as a folder for isFolderEntry.
        written = appendToList(file, sections::kFiles, folder + u'/') && written;
    }
    return written;
}

}  // namespace qbuninst
