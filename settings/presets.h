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

// Whether `name` can name a preset: not empty, and text (no lone surrogate,
// which stands for a byte of a name that was not UTF-8 and has no stored
// form).
bool isValidPresetName(const QString& name);

// The names of the stored presets, in name order ignoring case. None when
// the store cannot be read; `problem` (if given) then says why.
QStringList presetNames(platform::Registry& registry, std::optional<QString>* problem = nullptr);

struct PresetLoad {
    bool found = false;
    // Why the preset was not applied (the state is then unchanged): the
    // store could not be read (`found` false), a value is stored with the
    // wrong type, or the preset lacks a value every preset holds.
    std::optional<QString> error;
};

// Sets the conversion options of `state` to those of the preset `name`, all
// from one reading of the store. A preset is a whole set of options, so it
// gives the same options whatever was chosen before: an option the preset
// lacks because it was saved before that option existed (the turn, say)
// takes its default. Never throws.
PresetLoad applyPreset(platform::Registry& registry, const QString& name, ToolState& state);

// Stores the conversion options of `state` as the preset `name`, replacing
// one of that name, in one replacement of the store's file: a reader, a
// concurrent save or a program ended at any moment sees the old preset or
// the whole new one. Nothing is stored for a name that is not valid. Never
// throws.
SettingsSave savePreset(platform::Registry& registry, const QString& name,
                        const ToolState& state) noexcept;

// False when there is no such preset or the store could not be written;
// `problem` (if given) then says why the store could not be.
bool deletePreset(platform::Registry& registry, const QString& name,
                  std::optional<QString>* problem = nullptr);

}  // namespace kobaru
