// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/presets.h"

#include "store/registry_error.h"
#include "settings/registry_texts.h"
#include "settings/stored_values.h"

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
        if (c == u'\\' || c == u'%' || c.category() == QChar::Other_Control) {
            key += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
        } else {
            key += c;
        }
    }
    return key;
}

QString nameOfKey(const QString& key) {
    return QUrl::fromPercentEncoding(key.toUtf8());
}

QString presetKeyPath(const QString& name) {
    return presetsKeyPath() + u'\\' + keyNameOf(name);
}

}  // namespace

QString presetsKeyPath() {
    return settingsKeyPath() + QStringLiteral("\\Presets");
}

QStringList presetNames(platform::Registry& registry) {
    QStringList names;
    const std::optional<platform::RegistryKey> presets =
        registry.openKey(RegistryRoot::CurrentUser, presetsKeyPath());
    if (!presets) {
        return names;
    }
    for (int i = 0;; ++i) {
        const std::optional<QString> key = presets->subKeyName(i);
        if (!key) {
            break;
        }
        names.append(nameOfKey(*key));
    }
    return names;
}

PresetLoad applyPreset(platform::Registry& registry, const QString& name, ToolState& state) {
    PresetLoad load;
    if (name.isEmpty()) {
        return load;
    }
    const std::optional<platform::RegistryKey> key =
        registry.openKey(RegistryRoot::CurrentUser, presetKeyPath(name));
    load.found = key.has_value();
    if (key) {
        // A preset is a whole set of options, so it gives the same options
        // whatever was chosen before: one stored by an older version lacks
        // the later options (the turn, say), which take their defaults.
        const ToolState defaults;
        state.options = defaults.options;
        state.sizeText = defaults.sizeText;
        try {
            readStoredValues(*key, state, true);
        } catch (const platform::RegistryError& error) {
            load.error = registryErrorText(error);
        }
    }
    return load;
}

SettingsSave savePreset(platform::Registry& registry, const QString& name,
                        const ToolState& state) noexcept {
    SettingsSave save;
    if (name.isEmpty()) {
        return save;
    }
    try {
        std::optional<platform::RegistryKey> key =
            registry.openKey(RegistryRoot::CurrentUser, presetKeyPath(name),
                             platform::Registry::OpenMode::CreateIfMissing);
        save.keyOpened = key.has_value();
        if (key) {
            writeStoredValues(*key, state, true, save);
        }
    } catch (const std::exception& error) {
        save.error = QString::fromLocal8Bit(error.what());
    }
    return save;
}

bool deletePreset(platform::Registry& registry, const QString& name) {
    return !name.isEmpty() && registry.deleteKey(RegistryRoot::CurrentUser, presetKeyPath(name));
}

}  // namespace kobaru
