// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/presets.h"

#include "files/native_path.h"
#include "settings/conversion_options.h"
#include "settings/registry_texts.h"
#include "settings/stored_values.h"
#include "store/registry_error.h"

#include <QUrl>

#include <exception>

namespace kobaru {
namespace {

using platform::RegistryRoot;

// A preset's name as a key name: the store joins key names with "\" and
// refuses control characters, so those (and "%", the escape itself) are
// written as %XX; everything else, Japanese included, stays readable.
QString keyNameOf(const QString& name) {
    QString key;
    for (const QChar c : name) {
        // "a\b" becomes "a%5Cb" and stays one key instead of a key within a key. Because "%" is
        // escaped too, a preset really named "%5C" is stored as "%255C" and reads back unchanged.
        if (c == u'\\' || c == u'%' || c.category() == QChar::Other_Control) {
            key += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
        } else {
            key += c;
        }
    }
    return key;
}

// Reverses keyNameOf(): the escapes stand for UTF-8 bytes, so the key is turned into UTF-8 before
// decoding.
QString nameOfKey(const QString& key) {
    return QUrl::fromPercentEncoding(key.toUtf8());
}

// An empty name would leave a path ending in "\" that names no preset, so the callers refuse it
// first.
QString presetKeyPath(const QString& name) {
    return presetsKeyPath() + u'\\' + keyNameOf(name);
}

// A preset without an option every preset has held since presets were first
// stored was cut short by a program of another time that wrote a preset
// value by value: each save writes all of a preset's values in one
// replacement of the store's file. It is refused rather than completed with
// defaults it never held. The first one missing, in the stored order.
std::optional<QString> missingValue(const platform::RegistryKeyValues& values) {
    for (const platform::RegistryValue& value : storedValues(ToolState(), true)) {
        if (optionStoredAs(value.name)->everyPresetHolds && !values.valueExists(value.name)) {
            return value.name;
        }
    }
    return std::nullopt;
}

}  // namespace

QString presetsKeyPath() {
    return settingsKeyPath() + QStringLiteral("\\Presets");
}

QStringList presetNames(platform::Registry& registry, std::optional<QString>* problem) {
    QStringList names;
    try {
        const std::optional<QStringList> keys =
            registry.readSubKeyNames(RegistryRoot::CurrentUser, presetsKeyPath());
        for (const QString& key : keys.value_or(QStringList())) {
            names.append(nameOfKey(key));
        }
    } catch (const platform::RegistryError& error) {
        if (problem != nullptr) {
            *problem = registryErrorText(error);
        }
    }
    return names;
}

bool isValidPresetName(const QString& name) {
    return !name.isEmpty() && QStringView(name).isValidUtf16();
}

PresetLoad applyPreset(platform::Registry& registry, const QString& name, ToolState& state) {
    PresetLoad load;
    if (!isValidPresetName(name)) {
        return load;
    }
    try {
        // One reading: every value comes from the same save, whatever
        // another program writes meanwhile.
        const std::optional<platform::RegistryKeyValues> values =
            registry.readKey(RegistryRoot::CurrentUser, presetKeyPath(name));
        load.found = values.has_value();
        if (!values) {
            return load;
        }
        if (const std::optional<QString> missing = missingValue(*values)) {
            load.error = QStringLiteral(
                             "プリセット「%1」は不完全です（値 \"%2\" がありません）。"
                             "保存し直してください")
                             .arg(platform::displayPath(name), *missing);
            return load;
        }
        // A preset is a whole set: what an older one lacks takes the
        // default, not what was chosen before.
        ToolState read = state;
        const ToolState defaults;
        read.options = defaults.options;
        read.sizeText = defaults.sizeText;
        readStoredValues(*values, read, true);
        state = std::move(read);
    } catch (const platform::RegistryError& error) {
        load.error = registryErrorText(error);
    }
    return load;
}

SettingsSave savePreset(platform::Registry& registry, const QString& name,
                        const ToolState& state) noexcept {
    SettingsSave save;
    if (!isValidPresetName(name)) {
        return save;
    }
    try {
        // The preset is exactly the options saved now: a value an earlier
        // save (of another version) left does not stay beside them.
        writeStoredValues(registry, presetKeyPath(name), state, true,
                          platform::Registry::ValuesRule::ReplaceAll, save);
    } catch (const std::exception& error) {
        save.error = QString::fromLocal8Bit(error.what());
    }
    return save;
}

bool deletePreset(platform::Registry& registry, const QString& name,
                  std::optional<QString>* problem) {
    if (!isValidPresetName(name)) {
        return false;
    }
    std::optional<platform::RegistryError> failure;
    const bool deleted = registry.deleteKey(RegistryRoot::CurrentUser, presetKeyPath(name), &failure);
    if (failure && problem != nullptr) {
        *problem = registryErrorText(*failure);
    }
    return deleted;
}

}  // namespace kobaru
