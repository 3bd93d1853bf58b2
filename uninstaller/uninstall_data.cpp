// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/uninstall_data.h"

namespace qbuninst {

namespace {

// "HKEY_CURRENT_USER" → "CURRENT_USER".
QString rootSuffix(platform::RegistryRoot root) {
    // Drops the first five characters, so the registry root name must begin with "HKEY_" for the
    // section names to come out right.
    return platform::registryRootName(root).mid(QStringLiteral("HKEY_").size());
}

}  // namespace

namespace sections {

QString registryTreesSection(platform::RegistryRoot root) {
    return QStringLiteral("Registry_") + rootSuffix(root);
}

QString registryIfEmptySection(platform::RegistryRoot root) {
    return QStringLiteral("RegistryIfEmpty_") + rootSuffix(root);
}

}  // namespace sections

QStringList readNumberedList(const std::function<QString(const QString& key)>& lookup) {
    QStringList entries;
    // The numbering must start at 0 and have no gaps: with keys 0, 1 and 3 filled, the lookup of 2
    // comes back empty and entry 3 is never reached.
    for (int index = 0;; ++index) {
        QString value = lookup(QString::number(index));
        if (value.isEmpty()) {
            return entries;
        }
        entries.append(std::move(value));
    }
}

QString UninstallData::uninstallKey() const {
    return file_.readString(sections::kOptions, keys::kUninstallKey);
}

QStringList UninstallData::list(const QString& section) const {
    // Capturing `section` by reference is sound because readNumberedList makes its lookups before
    // it returns and does not keep the function.
    return readNumberedList(
        [this, &section](const QString& key) { return file_.readString(section, key); });
}

bool UninstallData::commonGroup() const {
    // A missing key falls back to 0 and so reads as false; any nonzero number counts as true.
    return file_.readInteger(sections::kGroup, keys::kCommonGroup, 0) != 0;
}

QString UninstallData::uninstFile() const {
    return file_.readString(sections::kGeneral, keys::kUninstFile);
}

int UninstallData::sourceProcess() const {
    return file_.readInteger(sections::kGeneral, keys::kUninstSrcProcess, -1);
}

bool UninstallData::writeGeneral(const QString& uninstFile, qint64 processId) {
    // The && stops at the first failure, so the process id is not written when the file name could
    // not be. A false result can still leave the name stored.
    return file_.writeString(sections::kGeneral, keys::kUninstFile, uninstFile) &&
           file_.writeString(sections::kGeneral, keys::kUninstSrcProcess,
                             QString::number(processId));
}

}  // namespace qbuninst
