// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include "store/registry_error.h"
#include "settings/registry_texts.h"
#include "settings/store_notices.h"
#include "settings/stored_values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <exception>

namespace kobaru {
namespace {

enum class WhenMissing {
    KeepInitial,  // a missing value leaves the state's initial value
    Zero,         // a missing value reads as 0
};

// Every stored value, in the order of reading and writing: its registry
// name (never renamed: stored files rely on it), the state's field that
// holds it and whether it is a conversion option (kept in presets too). The
// value's stored type follows the field's type (see readField/writeField).
// The only place the state meets the store.
template <class State, class Visit>
void forEachStoredValue(State& s, Visit&& visit) {
    using enum StoredValueKind;
    visit(u"Top", s.top, Window, WhenMissing::Zero);
    visit(u"Left", s.left, Window, WhenMissing::Zero);
    visit(u"LoadFolder", s.loadFolder, Window);
    visit(u"SaveFolder", s.saveFolder, Window);
    visit(u"Size", s.sizeText, Option);
    visit(u"Sharp", s.options.Sharp, Option);
    visit(u"Quality", s.options.Quality, Option);
    visit(u"Prog", s.options.Progressive, Option);
    visit(u"Preview", s.preview, Window);
    visit(u"Pos", s.options.SizePos, Option);
    visit(u"AddName", s.options.AddName, Option);
    visit(u"Rendou", s.folderLink, Window);
    visit(u"Orientation", s.options.FollowOrientation, Option);
    visit(u"Metadata", s.options.Metadata, Option);
    visit(u"ConvertToSrgb", s.options.Colour, Option);
    visit(u"NoEnlarge", s.options.NoEnlarge, Option);
    visit(u"KeepDates", s.options.KeepDates, Option);
    visit(u"SubFolders", s.includeSubFolders, Window);
    visit(u"BoxHeight", s.options.BoxHeight, Option);
    visit(u"MaxFileSize", s.options.MaxFileSize, Option);
    visit(u"Rotation", s.options.Rotation, PresetOption);
}

// Whether the settings (`optionsOnly` false) or a preset (true) keep a
// value of this kind.
bool keeps(bool optionsOnly, StoredValueKind kind) {
    switch (kind) {
        case StoredValueKind::Option:
            return true;
        case StoredValueKind::PresetOption:
            return optionsOnly;
        case StoredValueKind::Window:
            return !optionsOnly;
    }
    return false;
}

using platform::RegistryKeyValues;
using platform::RegistryValue;
using platform::RegistryValueType;

void readField(const RegistryKeyValues& key, const QString& name, int& field) {
    field = key.readInteger(name);
}
void readField(const RegistryKeyValues& key, const QString& name, bool& field) {
    field = key.readBool(name);
}
void readField(const RegistryKeyValues& key, const QString& name, QString& field) {
    field = key.readString(name);
}
// The side's index, taken as stored: a number that names no side leaves
// the window's side group without a checked item, as it always has.
void readField(const RegistryKeyValues& key, const QString& name, SizeMode& field) {
    field = static_cast<SizeMode>(key.readInteger(name));
}
// A number outside 0-2 (written by hand, or by a later version with more
// choices) is taken as the default, colour profile only, rather than handed
// on as a mode no one knows.
void readField(const RegistryKeyValues& key, const QString& name, MetadataMode& field) {
    const int stored = key.readInteger(name);
    field = stored >= static_cast<int>(MetadataMode::None) &&
                    stored <= static_cast<int>(MetadataMode::All)
                ? static_cast<MetadataMode>(stored)
                : ConversionSettings().Metadata;
}

// Stored as the check item it is: on means every picture goes to sRGB.
void readField(const RegistryKeyValues& key, const QString& name, ColourMode& field) {
    field = key.readBool(name) ? ColourMode::Srgb : ColourMode::Keep;
}

// A number that names no turn (written by hand, or by a later version with
// more choices) is no turn.
void readField(const RegistryKeyValues& key, const QString& name, RotationMode& field) {
    const int stored = key.readInteger(name);
    field = stored >= static_cast<int>(RotationMode::rmNone) &&
                    stored <= static_cast<int>(RotationMode::rmFlipVertical)
                ? static_cast<RotationMode>(stored)
                : RotationMode::rmNone;
}

RegistryValue numberValue(const QString& name, int number) {
    RegistryValue value;
    value.name = name;
    value.type = RegistryValueType::Number;
    value.number = static_cast<std::uint32_t>(number);
    return value;
}

RegistryValue storedField(const QString& name, int field) {
    return numberValue(name, field);
}
// Stored as the number 0 or 1.
RegistryValue storedField(const QString& name, bool field) {
    return numberValue(name, field ? 1 : 0);
}
RegistryValue storedField(const QString& name, const QString& field) {
    RegistryValue value;
    value.name = name;
    value.type = RegistryValueType::String;
    value.text = field;
    return value;
}
RegistryValue storedField(const QString& name, SizeMode field) {
    return numberValue(name, static_cast<int>(field));
}
RegistryValue storedField(const QString& name, MetadataMode field) {
    return numberValue(name, static_cast<int>(field));
}
RegistryValue storedField(const QString& name, ColourMode field) {
    return storedField(name, field == ColourMode::Srgb);
}
RegistryValue storedField(const QString& name, RotationMode field) {
    return numberValue(name, static_cast<int>(field));
}

}  // namespace

void readStoredValues(const RegistryKeyValues& key, ToolState& state, bool optionsOnly) {
    forEachStoredValue(state, [&](QStringView stored, auto& field, StoredValueKind kind,
                                  WhenMissing missing = WhenMissing::KeepInitial) {
        if (!keeps(optionsOnly, kind)) {
            return;
        }
        const QString name = stored.toString();
        if (key.valueExists(name)) {
            readField(key, name, field);
        } else if (missing == WhenMissing::Zero) {
            field = std::remove_reference_t<decltype(field)>();
        }
    });
}

std::vector<RegistryValue> storedValues(const ToolState& state, bool optionsOnly) {
    std::vector<RegistryValue> values;
    forEachStoredValue(state, [&](QStringView name, const auto& field, StoredValueKind kind,
                                  WhenMissing = {}) {
        if (keeps(optionsOnly, kind)) {
            values.push_back(storedField(name.toString(), field));
        }
    });
    return values;
}

void writeStoredValues(platform::Registry& registry, const QString& keyPath,
                       const ToolState& state, bool optionsOnly,
                       platform::Registry::ValuesRule rule, SettingsSave& save) {
    const std::vector<RegistryValue> values = storedValues(state, optionsOnly);
    try {
        registry.writeKey(platform::RegistryRoot::CurrentUser, keyPath, values, rule);
        save.keyOpened = true;
        save.written = static_cast<int>(values.size());
    } catch (const platform::RegistryError& error) {
        save.error = registryErrorText(error);
    }
}

namespace {

std::optional<platform::RegistryKey> openSettingsKey(platform::Registry& registry) {
    return registry.openKey(platform::RegistryRoot::CurrentUser, settingsKeyPath(),
                            platform::Registry::OpenMode::CreateIfMissing);
}

}  // namespace

QStringList storedValueNames() {
    QStringList names;
    ToolState state;
    forEachStoredValue(state, [&](QStringView name, auto&, StoredValueKind kind, WhenMissing = {}) {
        if (keeps(false, kind)) {
            names.append(name.toString());
        }
    });
    return names;
}

QString settingsKeyPath() {
    return QStringLiteral("Software\\Tessaline\\Kobaru");
}

SettingsLoad loadSettings(platform::Registry& registry) {
    SettingsLoad load;
    try {
        // One reading: the values come from one save, whatever another
        // program writes meanwhile.
        std::optional<RegistryKeyValues> values =
            registry.readKey(platform::RegistryRoot::CurrentUser, settingsKeyPath());
        if (!values) {
            load.keyOpened = openSettingsKey(registry).has_value();
            values.emplace();
        } else {
            load.keyOpened = true;
        }
        if (load.keyOpened) {
            load.notices = noticesToTell(registry, *values);
            readStoredValues(*values, load.state, false);
        }
    } catch (const platform::RegistryError& error) {
        if (error.failure() == platform::RegistryFailure::WrongType) {
            load.error = registryErrorText(error);
        } else {
            load.storeProblem = registryErrorText(error);
        }
    }
    if (load.notices.empty()) {
        load.notices = registry.takeNotices();
    }
    return load;
}

QString userPicturesFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) {
        return pictures;
    }
    return QDir::homePath();
}

void fillEmptyFolders(ToolState& state, const QString& pictures) {
    for (QString* folder : {&state.loadFolder, &state.saveFolder}) {
        if (folder->isEmpty()) {
            *folder = pictures;
        }
    }
}

SettingsSave saveSettings(platform::Registry& registry, const ToolState& state) noexcept {
    SettingsSave save;
    try {
        writeStoredValues(registry, settingsKeyPath(), state, false,
                          platform::Registry::ValuesRule::Merge, save);
    } catch (const std::exception& error) {
        // Out of memory, say: the window still closes.
        save.error = QString::fromLocal8Bit(error.what());
    }
    return save;
}

}  // namespace kobaru
