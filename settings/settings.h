// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry.h"
#include "settings/tool_state.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kobaru {

// The registry value names of the stored values, in the order they are
// read and written, under HKEY_CURRENT_USER "Software\Tessaline\Kobaru":
// "Top", "Left", "LoadFolder", … "SubFolders". They are a file format.
QStringList storedValueNames();

// The key the settings live in, below HKEY_CURRENT_USER.
QString settingsKeyPath();

struct SettingsLoad {
    // The initial state with every value read set. A missing value keeps
    // its initial value, except Top and Left, which become 0.
    ToolState state;
    // Whether the settings key could be opened (or created). When it could
    // not, nothing was read; no message is due.
    bool keyOpened = false;
    // The error that ended the load: a value stored with the wrong type. The
    // values before it are read, the later ones keep their initial values.
    // The window shows it in its error box and skips the rest of its
    // start-up steps.
    std::optional<QString> error;
    // The store could not be read at all (its file is unreadable for this
    // user, a folder or a named pipe, or there is no home folder): why, for
    // a warning after start-up. The initial state stays, as when the key
    // cannot be opened.
    std::optional<QString> storeProblem;
    // What the registry store has to tell the user: each settings file that
    // could not be read and was moved aside, by this load or by another
    // program (kobaru-batch) since the last time the window told of it.
    // Shown after start-up, each once.
    std::vector<platform::RegistryNotice> notices;
};

// Reads the values in order from the settings key, creating the key
// when missing. Never throws.
SettingsLoad loadSettings(platform::Registry& registry);

// The user's pictures folder (XDG_PICTURES_DIR of the user's folders) when
// it exists, else the home folder.
QString userPicturesFolder();

// After a load that ended without error (or could not open the key): an
// empty LoadFolder or SaveFolder becomes `pictures` (userPicturesFolder()).
// Stored folders are kept as they are. The program's own folder is never a
// start folder: converted photos must not land among the programs.
void fillEmptyFolders(ToolState& state, const QString& pictures);

struct SettingsSave {
    bool keyOpened = false;  // false: nothing was written
    int written = 0;         // how many of the values were stored: all or none
    // Why nothing could be stored (the store's file and the system's reason).
    std::optional<QString> error;
};

// Writes all values in one replacement of the store's file, creating the
// key when missing: the store holds the old values or all of the new ones,
// whenever the program ends. Never throws and never waits on the user: the
// window closes whatever happens.
SettingsSave saveSettings(platform::Registry& registry, const ToolState& state) noexcept;

}  // namespace kobaru
