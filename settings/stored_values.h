// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry.h"
#include "settings/settings.h"

namespace kobaru {

// Reads the stored values of one reading of a key into `state` (only the
// conversion options with `optionsOnly`), in their order; a missing value
// keeps the state's, except Top and Left, which become 0. Throws
// RegistryError at a value stored with the wrong type, the values before it
// read.
void readStoredValues(const platform::RegistryKeyValues& key, ToolState& state, bool optionsOnly);

// The stored values of `state` (only the conversion options, those only
// presets keep among them, with `optionsOnly`), in their order.
std::vector<platform::RegistryValue> storedValues(const ToolState& state, bool optionsOnly);

// Writes the stored values to the key at `keyPath` (created when missing) in
// one replacement of the store's file, and says so in `save`: all of them
// are stored, or none and the reason is its error.
void writeStoredValues(platform::Registry& registry, const QString& keyPath,
                       const ToolState& state, bool optionsOnly,
                       platform::Registry::ValuesRule rule, SettingsSave& save);

}  // namespace kobaru
