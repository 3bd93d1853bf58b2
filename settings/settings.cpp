#include "settings/settings.h"

#include "platform/registry_error.h"
#include "settings/registry_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>
#include <exception>

namespace kobaru {
namespace {

// Calls `visit` with the field of the settings that holds `value`.
template <class SettingsType, class Visitor>
void visitField(SettingsValue value, SettingsType& settings, Visitor&& visit) {
    switch (value) {
        case SettingsValue::Top:
            return visit(settings.Top);
        case SettingsValue::Left:
            return visit(settings.Left);
        case SettingsValue::LoadFolder:
            return visit(settings.LoadFolder);
        case SettingsValue::SaveFolder:
            return visit(settings.SaveFolder);
        case SettingsValue::Size:
            return visit(settings.Size);
        case SettingsValue::Sharp:
            return visit(settings.Sharp);
        case SettingsValue::Quality:
            return visit(settings.Quality);
        case SettingsValue::Prog:
            return visit(settings.Prog);
        case SettingsValue::Preview:
            return visit(settings.Preview);
        case SettingsValue::Pos:
            return visit(settings.Pos);
        case SettingsValue::AddName:
            return visit(settings.AddName);
        case SettingsValue::Rendou:
            return visit(settings.Rendou);
        case SettingsValue::Orientation:
            return visit(settings.Orientation);
        case SettingsValue::Metadata:
            return visit(settings.Metadata);
        case SettingsValue::ConvertToSrgb:
            return visit(settings.ConvertToSrgb);
        case SettingsValue::NoEnlarge:
            return visit(settings.NoEnlarge);
        case SettingsValue::KeepDates:
            return visit(settings.KeepDates);
        case SettingsValue::SubFolders:
            return visit(settings.SubFolders);
    }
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
// A number outside 0-2 (written by hand, or by a later version with more
// choices) is taken as the default, colour profile only, rather than handed
// on as a mode no one knows.
void readField(const platform::RegistryKey& key, const QString& name, MetadataMode& field) {
    const int stored = key.readInteger(name);
    field = stored >= static_cast<int>(MetadataMode::None) &&
                    stored <= static_cast<int>(MetadataMode::All)
                ? static_cast<MetadataMode>(stored)
                : Settings().Metadata;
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
void writeField(platform::RegistryKey& key, const QString& name, MetadataMode field) {
    key.writeInteger(name, static_cast<int>(field));
}

// Sets the value a missing entry stands for; false when a missing entry
// leaves the design value.
bool applyMissing(SettingsValue value, Settings& settings) {
    switch (value) {
        case SettingsValue::Top:
            settings.Top = 0;
            return true;
        case SettingsValue::Left:
            settings.Left = 0;
            return true;
        case SettingsValue::Sharp:
            settings.Sharp = 3;
            return true;
        case SettingsValue::Quality:
            settings.Quality = 70;
            return true;
        case SettingsValue::AddName:
            settings.AddName = QStringLiteral("-s");
            return true;
        // The menu's options: their defaults are the initial values of Settings.
        case SettingsValue::Orientation:
            settings.Orientation = Settings().Orientation;
            return true;
        case SettingsValue::Metadata:
            settings.Metadata = Settings().Metadata;
            return true;
        case SettingsValue::ConvertToSrgb:
            settings.ConvertToSrgb = Settings().ConvertToSrgb;
            return true;
        case SettingsValue::NoEnlarge:
            settings.NoEnlarge = Settings().NoEnlarge;
            return true;
        case SettingsValue::KeepDates:
            settings.KeepDates = Settings().KeepDates;
            return true;
        case SettingsValue::SubFolders:
            settings.SubFolders = Settings().SubFolders;
            return true;
        default:
            return false;
    }
}

std::optional<platform::RegistryKey> openSettingsKey(platform::Registry& registry) {
    return registry.openKey(platform::RegistryRoot::CurrentUser, settingsKeyPath(),
                            platform::Registry::OpenMode::CreateIfMissing);
}

}  // namespace

QString settingsValueName(SettingsValue value) {
    switch (value) {
        case SettingsValue::Top:
            return QStringLiteral("Top");
        case SettingsValue::Left:
            return QStringLiteral("Left");
        case SettingsValue::LoadFolder:
            return QStringLiteral("LoadFolder");
        case SettingsValue::SaveFolder:
            return QStringLiteral("SaveFolder");
        case SettingsValue::Size:
            return QStringLiteral("Size");
        case SettingsValue::Sharp:
            return QStringLiteral("Sharp");
        case SettingsValue::Quality:
            return QStringLiteral("Quality");
        case SettingsValue::Prog:
            return QStringLiteral("Prog");
        case SettingsValue::Preview:
            return QStringLiteral("Preview");
        case SettingsValue::Pos:
            return QStringLiteral("Pos");
        case SettingsValue::AddName:
            return QStringLiteral("AddName");
        case SettingsValue::Rendou:
            return QStringLiteral("Rendou");
        case SettingsValue::Orientation:
            return QStringLiteral("Orientation");
        case SettingsValue::Metadata:
            return QStringLiteral("Metadata");
        case SettingsValue::ConvertToSrgb:
            return QStringLiteral("ConvertToSrgb");
        case SettingsValue::NoEnlarge:
            return QStringLiteral("NoEnlarge");
        case SettingsValue::KeepDates:
            return QStringLiteral("KeepDates");
        case SettingsValue::SubFolders:
            return QStringLiteral("SubFolders");
    }
    return {};
}

QString settingsKeyPath() {
    return QStringLiteral("Software\\Tessaline\\Kobaru");
}

SettingsLoad loadSettings(platform::Registry& registry, const Settings& design) {
    SettingsLoad load;
    load.settings = design;
    std::optional<platform::RegistryKey> key = openSettingsKey(registry);
    load.keyOpened = key.has_value();
    if (key) {
        try {
            for (const SettingsValue value : kSettingsOrder) {
                const QString name = settingsValueName(value);
                if (key->valueExists(name)) {
                    visitField(value, load.settings,
                               [&](auto& field) { readField(*key, name, field); });
                    load.applied.push_back({value, true});
                } else if (applyMissing(value, load.settings)) {
                    load.applied.push_back({value, false});
                }
            }
        } catch (const platform::RegistryError& error) {
            load.error = registryErrorText(error);
        }
        key->close();
    }
    load.notices = registry.takeNotices();
    return load;
}

StartFolders startFoldersFor(const QString& programFolder) {
    const bool writable = ::access(QFile::encodeName(programFolder).constData(), W_OK) == 0;
    return {programFolder, writable, userPicturesFolder()};
}

QString userPicturesFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) {
        return pictures;
    }
    return QDir::homePath();
}

void fillEmptyFolders(Settings& settings, const StartFolders& start) {
    if (settings.LoadFolder.isEmpty()) {
        settings.LoadFolder = start.program;
    }
    if (settings.SaveFolder.isEmpty()) {
        const bool unwritableProgramFolder =
            settings.LoadFolder == start.program && !start.programWritable;
        settings.SaveFolder = unwritableProgramFolder ? start.pictures : settings.LoadFolder;
    }
}

SettingsSave saveSettings(platform::Registry& registry, const Settings& settings) noexcept {
    SettingsSave save;
    try {
        std::optional<platform::RegistryKey> key = openSettingsKey(registry);
        save.keyOpened = key.has_value();
        if (!key) {
            return save;
        }
        for (const SettingsValue value : kSettingsOrder) {
            try {
                visitField(value, settings, [&](const auto& field) {
                    writeField(*key, settingsValueName(value), field);
                });
                ++save.written;
            } catch (const platform::RegistryError& error) {
                if (!save.error) {
                    save.error = registryErrorText(error);
                }
                if (error.failure() == platform::RegistryFailure::Busy) {
                    break;  // every further value would wait as long again: give up
                }
            }
        }
    } catch (const std::exception& error) {
        // Out of memory, say: the window still closes.
        if (!save.error) {
            save.error = QString::fromLocal8Bit(error.what());
        }
    }
    return save;
}

}  // namespace kobaru
