// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include "store/registry_error.h"
#include "settings/registry_texts.h"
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

void readField(const platform::RegistryKey& key, const QString& name, int& field) {
    field = key.readInteger(name);
}
void readField(const platform::RegistryKey& key, const QString& name, bool& field) {
    field = key.readBool(name);
}
void readField(const platform::RegistryKey& key, const QString& name, QString& field) {
    field = key.readString(name);
}
// The side's index, taken as stored: a number that names no side leaves
// the window's side group without a checked item, as it always has.
void readField(const platform::RegistryKey& key, const QString& name, SizeMode& field) {
    field = static_cast<SizeMode>(key.readInteger(name));
}
// A number outside 0-2 (written by hand, or by a later version with more
// choices) is taken as the default, colour profile only, rather than handed
// on as a mode no one knows.
void readField(const platform::RegistryKey& key, const QString& name, MetadataMode& field) {
    const int stored = key.readInteger(name);
    field = stored >= static_cast<int>(MetadataMode::None) &&
                    stored <= static_cast<int>(MetadataMode::All)
                ? static_cast<MetadataMode>(stored)
                : ConversionSettings().Metadata;
}

// Stored as the check item it is: on means every picture goes to sRGB.
void readField(const platform::RegistryKey& key, const QString& name, ColourMode& field) {
    field = key.readBool(name) ? ColourMode::Srgb : ColourMode::Keep;
}

// A number that names no turn (written by hand, or by a later version with
// more choices) is no turn.
void readField(const platform::RegistryKey& key, const QString& name, RotationMode& field) {
    const int stored = key.readInteger(name);
    field = stored >= static_cast<int>(RotationMode::rmNone) &&
                    stored <= static_cast<int>(RotationMode::rmFlipVertical)
                ? static_cast<RotationMode>(stored)
                : RotationMode::rmNone;
}

void writeField(platform::RegistryKey& key, const QString& name, int field) {
    key.writeInteger(name, field);
}
void writeField(platform::RegistryKey& key, const QString& name, bool field) {
    key.writeBool(name, field);
}
void writeField(platform::RegistryKey& key, const QString& name, const QString& field) {
    key.writeString(name, field);
}
void writeField(platform::RegistryKey& key, const QString& name, SizeMode field) {
    key.writeInteger(name, static_cast<int>(field));
}
void writeField(platform::RegistryKey& key, const QString& name, MetadataMode field) {
    key.writeInteger(name, static_cast<int>(field));
}
void writeField(platform::RegistryKey& key, const QString& name, RotationMode field) {
    key.writeInteger(name, static_cast<int>(field));
}
void writeField(platform::RegistryKey& key, const QString& name, ColourMode field) {
    key.writeBool(name, field == ColourMode::Srgb);
}

}  // namespace

void readStoredValues(const platform::RegistryKey& key, ToolState& state, bool optionsOnly) {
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

void writeStoredValues(platform::RegistryKey& key, const ToolState& state, bool optionsOnly,
                       SettingsSave& save) {
    bool busy = false;
    forEachStoredValue(state, [&](QStringView name, const auto& field, StoredValueKind kind,
                                  WhenMissing = {}) {
        if (busy || !keeps(optionsOnly, kind)) {
            return;  // after a busy store every further value would wait as long again
        }
        try {
            writeField(key, name.toString(), field);
            ++save.written;
        } catch (const platform::RegistryError& error) {
            if (!save.error) {
                save.error = registryErrorText(error);
            }
            busy = error.failure() == platform::RegistryFailure::Busy;
        }
    });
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
    std::optional<platform::RegistryKey> key = openSettingsKey(registry);
    load.keyOpened = key.has_value();
    if (key) {
        try {
            readStoredValues(*key, load.state, false);
        } catch (const platform::RegistryError& error) {
            load.error = registryErrorText(error);
        }
        key->close();
    }
    load.notices = registry.takeNotices();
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
        std::optional<platform::RegistryKey> key = openSettingsKey(registry);
        save.keyOpened = key.has_value();
        if (!key) {
            return save;
        }
        writeStoredValues(*key, state, false, save);
    } catch (const std::exception& error) {
        // Out of memory, say: the window still closes.
        if (!save.error) {
            save.error = QString::fromLocal8Bit(error.what());
        }
    }
    return save;
}

}  // namespace kobaru
