// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace qbuninst {

// The system uninstall entry of one installation.
struct InstallationEntry {
    QString key;  // the sub-key below …\CurrentVersion\Uninstall
    QString displayName;
    QString uninstallCommand;  // starts the installed qbuninst with "/s"
    QString version;           // optional
};

// Records the entry in the registry store (HKEY_LOCAL_MACHINE); returns
// an error text, empty on success.
QString registerInstallation(const InstallationEntry& entry);

}  // namespace qbuninst
