// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/profile_file.h"
#include "store/registry_root.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qbuninst {

// Section and key names of the uninstall data.
namespace sections {
inline const QString kOptions = QStringLiteral("Options");
inline const QString kFiles = QStringLiteral("Files");
inline const QString kGroup = QStringLiteral("Group");
inline const QString kGeneral = QStringLiteral("General");

// The two registry sections of a root, named after it ("CURRENT_USER" for
// HKEY_CURRENT_USER): "Registry_…" lists keys to delete with their trees
// in the registry phase; "RegistryIfEmpty_…" lists keys that did not exist
// before the installation and were made to hold its keys, deepest first,
// to be deleted at the end of a completed run when they hold nothing then.
// A key that existed before the installation is never listed there, so a
// key of the user's is never removed, even when it is empty.
QString registryTreesSection(platform::RegistryRoot root);
QString registryIfEmptySection(platform::RegistryRoot root);
}  // namespace sections

namespace keys {
inline const QString kUninstallKey = QStringLiteral("UninstallKey");
inline const QString kCommonGroup = QStringLiteral("CommonGroup");
inline const QString kUninstFile = QStringLiteral("UninstFile");
inline const QString kUninstSrcProcess = QStringLiteral("UninstSrcProcess");
}  // namespace keys

// The entries "0", "1", … of a list section, as `lookup` gives the value of
// a key; the first key whose value is empty or missing ends the list.
QStringList readNumberedList(const std::function<QString(const QString& key)>& lookup);

// The temporary data file: the installer's sections plus "General", which
// the first stage adds. Every read goes to the file; values are whole,
// never cut short.
class UninstallData {
  public:
    explicit UninstallData(const QString& path) : file_(path) {}

    const QString& path() const { return file_.path(); }

    QString uninstallKey() const;
    QStringList list(const QString& section) const;
    bool commonGroup() const;
    QString uninstFile() const;
    // -1 when missing.
    int sourceProcess() const;

    bool writeGeneral(const QString& uninstFile, qint64 processId);

  private:
    platform::ProfileFile file_;
};

}  // namespace qbuninst
