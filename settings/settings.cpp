// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include "settings/conversion_options.h"
#include "settings/registry_texts.h"
#include "settings/store_notices.h"
#include "settings/stored_values.h"
#include "store/registry_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <exception>

namespace kobaru {
namespace {

enum class WhenMissing {
    KeepInitial,  // a missing value leaves the state's initial value
    Zero,         // a missing value reads as 0
};

// Every stored value, in the order of reading and writing: the window's
// own values by their registry name (never renamed: stored files rely on
// it) and the state's field that holds them, and the conversion options by
// their row of the options table. Files have been written in this order, so
// it stays; an option the table gains later is stored after all of these.
// The value's stored type follows the field's type (see readField) or the
// option's stored form. The only place the state meets the store.
template <class State, class VisitWindow, class VisitOption>
void forEachStoredValue(State& s, VisitWindow&& window, VisitOption&& option) {
    static const std::array<QStringView, 14> kOptionsStoredBefore = {
        u"Size",      u"Sharp",       u"Quality",     u"Prog",          u"Pos",
        u"AddName",   u"Orientation", u"Metadata",    u"ConvertToSrgb", u"NoEnlarge",
        u"KeepDates", u"BoxHeight",   u"MaxFileSize", u"Rotation"};
    const auto options = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            option(*optionStoredAs(kOptionsStoredBefore[i]));
        }
    };
    window(u"Top", s.top, WhenMissing::Zero);
    window(u"Left", s.left, WhenMissing::Zero);
    window(u"LoadFolder", s.loadFolder);
    window(u"SaveFolder", s.saveFolder);
    options(0, 4);
    window(u"Preview", s.preview);
    options(4, 6);
    window(u"Rendou", s.folderLink);
    options(6, 11);
    window(u"SubFolders", s.includeSubFolders);
    options(11, 14);
    window(u"ExistingFiles", s.existingFiles);
    for (const ConversionOption& later : conversionOptions()) {
        if (later.stored != StoredForm::None &&
            std::none_of(kOptionsStoredBefore.begin(), kOptionsStoredBefore.end(),
                         [&](QStringView name) { return name == later.storedName; })) {
            option(later);
        }
    }
}

// Whether the settings (`optionsOnly` false) or a preset (true) keep the
// option.
bool keeps(bool optionsOnly, const ConversionOption& option) {
    return option.stored != StoredForm::None &&
           (optionsOnly || option.keptBy == KeptBy::SettingsAndPresets);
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

// A number that names no policy (written by hand, or by a later version)
// asks, the one choice that replaces nothing unasked.
void readField(const RegistryKeyValues& key, const QString& name, ExistingFilePolicy& field) {
    const int stored = key.readInteger(name);
    field = stored >= static_cast<int>(ExistingFilePolicy::Ask) &&
                    stored <= static_cast<int>(ExistingFilePolicy::KeepAll)
                ? static_cast<ExistingFilePolicy>(stored)
                : ExistingFilePolicy::Ask;
}

bool isChoice(const ConversionOption& option, int value) {
    return std::any_of(option.choices.begin(), option.choices.end(),
                       [value](const OptionChoice& c) { return c.value == value; });
}

// A number that names no choice (written by hand, or by a later version
// with more choices) takes the default where the option says so; the side
// is taken as stored: a number that names no side leaves the window's side
// group without a checked item, as it always has.
void readOption(const RegistryKeyValues& key, const QString& name, const ConversionOption& option,
                ToolState& state) {
    switch (option.stored) {
        case StoredForm::None:
            return;
        case StoredForm::Number: {
            int stored = key.readInteger(name);
            if (option.unknownStoredTakesDefault && !isChoice(option, stored)) {
                stored = option.get(ConversionSettings());
            }
            option.set(state.options, stored);
            return;
        }
        case StoredForm::Check:
            option.set(state.options, key.readBool(name) ? 1 : 0);
            return;
        case StoredForm::Text:
            state.options.*option.text = key.readString(name);
            return;
        case StoredForm::SizeText:
            state.sizeText = key.readString(name);
            return;
    }
}

RegistryValue numberValue(const QString& name, int number) {
    RegistryValue value;
    value.name = name;
    value.type = RegistryValueType::Number;
    value.number = static_cast<std::uint32_t>(number);
    return value;
}

RegistryValue textValue(const QString& name, const QString& text) {
    RegistryValue value;
    value.name = name;
    value.type = RegistryValueType::String;
    value.text = text;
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
    return textValue(name, field);
}
RegistryValue storedField(const QString& name, ExistingFilePolicy field) {
    return numberValue(name, static_cast<int>(field));
}

RegistryValue storedOption(const ConversionOption& option, const ToolState& state) {
    const QString name = option.storedName;
    switch (option.stored) {
        case StoredForm::Check:
            return numberValue(name, option.get(state.options) != 0 ? 1 : 0);
        case StoredForm::Text:
            return textValue(name, state.options.*option.text);
        case StoredForm::SizeText:
            return textValue(name, state.sizeText);
        case StoredForm::None:
        case StoredForm::Number:
            break;
    }
    return numberValue(name, option.get(state.options));
}

}  // namespace

void readStoredValues(const RegistryKeyValues& key, ToolState& state, bool optionsOnly) {
    forEachStoredValue(
        state,
        [&](QStringView stored, auto& field, WhenMissing missing = WhenMissing::KeepInitial) {
            if (optionsOnly) {
                return;
            }
            const QString name = stored.toString();
            if (key.valueExists(name)) {
                readField(key, name, field);
            } else if (missing == WhenMissing::Zero) {
                field = std::remove_reference_t<decltype(field)>();
            }
        },
        [&](const ConversionOption& option) {
            const QString name = option.storedName;
            if (keeps(optionsOnly, option) && key.valueExists(name)) {
                readOption(key, name, option, state);
            }
        });
}

std::vector<RegistryValue> storedValues(const ToolState& state, bool optionsOnly) {
    std::vector<RegistryValue> values;
    forEachStoredValue(
        state,
        [&](QStringView name, const auto& field, WhenMissing = {}) {
            if (!optionsOnly) {
                values.push_back(storedField(name.toString(), field));
            }
        },
        [&](const ConversionOption& option) {
            if (keeps(optionsOnly, option)) {
                values.push_back(storedOption(option, state));
            }
        });
    return values;
}

void writeStoredValues(platform::Registry& registry, const QString& keyPath, const ToolState& state,
                       bool optionsOnly, platform::Registry::ValuesRule rule, SettingsSave& save) {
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
    const ToolState state;
    for (const RegistryValue& value : storedValues(state, false)) {
        names.append(value.name);
    }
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
