// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry.h"
#include "settings/settings.h"
#include "settings/tool_state.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kobaru {

// Named sets of conversion options (every option, the turn too, not the
// folders or the list), kept in the registry store beside the settings: one sub-key of
// "<settings key>\Presets" per preset, holding the settings' own value names.
// A name is any non-empty text; like every key name of the store it ignores
// letter case ("Web" and "web" are one preset).
QString presetsKeyPath();

// The names of the stored presets, in name order ignoring case.
QStringList presetNames(platform::Registry& registry);

struct PresetLoad {
    bool found = false;
    // A value stored with the wrong type: the values before it are applied.
    std::optional<QString> error;
};

// Sets the conversion options of `state` to those of the preset `name`; a
// value the preset lacks (stored by an older version), or one after a value
// of the wrong type, takes its default. Never throws.
PresetLoad applyPreset(platform::Registry& registry, const QString& name, ToolState& state);

// Stores the conversion options of `state` as the preset `name`, replacing
// one of that name. Never throws.
SettingsSave savePreset(platform::Registry& registry, const QString& name,
                        const ToolState& state) noexcept;

// False when there is no such preset or the store could not be written.
bool deletePreset(platform::Registry& registry, const QString& name);

}  // namespace kobaru
