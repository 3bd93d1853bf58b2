// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uninstaller/registry_access.h"
#include "uninstaller/uninstall_view.h"

#include <QString>

namespace qbuninst {

inline const QString kSyncEventName = QStringLiteral("QuillbayUninstallSyncEvent");
inline const QString kUninstallRoot =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");

// The name of the event between the two stages of the uninstallers whose
// data files lie in `privateFolder`: "QuillbayUninstallSyncEvent" and a
// digest of the folder. Uninstallers that share the private folder (a
// user's, normally) wait on one event, as on one desktop; those of another
// private folder (another runtime folder: another session, a container) can
// never release each other's first stages.
QString syncEventNameFor(const QString& privateFolder);

struct SecondStageContext {
    RegistryAccess& registry;
    UninstallView& view;
    // The running copy, removed at the end.
    QString ownProgramPath;
    int minimumPhaseMs = 1000;
    QString syncEventName;
};

// The second stage, run by the temporary copy: asks the user, removes the
// installed files, the menu groups and the registry keys that the data file
// lists while the progress dialog shows each phase, releases the first stage
// and waits for it to end, then (for a completed run only) removes the
// uninstall entry, the first stage's program file and the emptied folders.
// The data file and the copy itself are always removed. Returns 0.
int RunSecondStage(const QString& dataFile, SecondStageContext& context);

}  // namespace qbuninst
