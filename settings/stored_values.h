// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry_key.h"
#include "settings/settings.h"

namespace kobaru {

// What a stored value belongs to: a conversion option, which presets keep
// as well; one only presets keep (the turn: every start of the window
// begins without one); or the window (its place, folders and list options).
enum class StoredValueKind { Option, PresetOption, Window };

// Reads the stored values the key holds into `state` (only the conversion
// options, those only presets keep among them, with `optionsOnly`), in
// their order; a missing value keeps the state's, except Top and Left,
// which become 0. Throws RegistryError at a
// value stored with the wrong type, the values before it read.
void readStoredValues(const platform::RegistryKey& key, ToolState& state, bool optionsOnly);

// Writes the stored values (only the conversion options, those only presets
// keep among them, with `optionsOnly`)
// in their order, counting them in `save`; a value that cannot be written
// is the first error there and the later ones are still tried, unless the
// store is busy.
void writeStoredValues(platform::RegistryKey& key, const ToolState& state, bool optionsOnly,
                       SettingsSave& save);

}  // namespace kobaru
