#pragma once

#include "core/conversion_settings.h"
#include "platform/registry.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kobaru {

// The values the tool remembers between runs, named as they are stored
// under HKEY_CURRENT_USER "Software\Tessaline\Kobaru". The initial values are
// the main window's design values (what it shows when nothing is read).
struct Settings {
    int Top = 144;       // window's top edge, screen pixels
    int Left = 428;      // window's left edge
    QString LoadFolder;  // as held, with or without a trailing delimiter
    QString SaveFolder;
    QString Size = QStringLiteral("160");  // the size field's text
    int Sharp = 3;
    int Quality = 70;
    bool Prog = false;     // progressive output (CheckBox1)
    bool Preview = false;  // picture preview (CheckBox2)
    int Pos = 2;           // SizeMode index of RadioGroup1, as stored (not checked)
    QString AddName = QStringLiteral("-s");  // the suffix field's text
    bool Rendou = false;                     // folder link (RendouButton)
    // The menu's options; each one's initial value is also its default.
    bool Orientation = true;                              // follow the EXIF orientation
    MetadataMode Metadata = MetadataMode::ColourProfile;  // stored as its number 0-2
    bool ConvertToSrgb = false;  // ColourMode::Srgb: every picture's colours to sRGB
    bool NoEnlarge = false;
    bool KeepDates = false;   // give outputs their sources' file times
    bool SubFolders = false;  // list the load folder's sub-folders too

    friend bool operator==(const Settings&, const Settings&) = default;
};

// One stored value; the order of kSettingsOrder is the order of reading,
// writing and applying.
enum class SettingsValue {
    Top,
    Left,
    LoadFolder,
    SaveFolder,
    Size,
    Sharp,
    Quality,
    Prog,
    Preview,
    Pos,
    AddName,
    Rendou,
    Orientation,
    Metadata,
    ConvertToSrgb,
    NoEnlarge,
    KeepDates,
    SubFolders,
};

inline constexpr std::array<SettingsValue, 18> kSettingsOrder = {
    SettingsValue::Top,         SettingsValue::Left,          SettingsValue::LoadFolder,
    SettingsValue::SaveFolder,  SettingsValue::Size,          SettingsValue::Sharp,
    SettingsValue::Quality,     SettingsValue::Prog,          SettingsValue::Preview,
    SettingsValue::Pos,         SettingsValue::AddName,       SettingsValue::Rendou,
    SettingsValue::Orientation, SettingsValue::Metadata,      SettingsValue::ConvertToSrgb,
    SettingsValue::NoEnlarge,   SettingsValue::KeepDates,     SettingsValue::SubFolders};

// The registry value name: "Top", "Left", "LoadFolder", … "SubFolders".
QString settingsValueName(SettingsValue value);

// The key the settings live in, below HKEY_CURRENT_USER.
QString settingsKeyPath();

// A value the window is to apply to its state.
struct AppliedSetting {
    SettingsValue value;
    bool stored;  // read from the registry; false: missing, and its default applies
};

struct SettingsLoad {
    // The design values given to loadSettings, with every applied value set.
    Settings settings;
    // What the window applies to its controls, in this order: every value
    // read, and the missing ones whose default replaces the design value
    // (Top and Left 0, Sharp 3, Quality 70, AddName "-s", and the menu's
    // options their defaults of `Settings`). A missing value
    // not listed here leaves its control at its design value.
    std::vector<AppliedSetting> applied;
    // Whether the settings key could be opened (or created). When it could
    // not, nothing was read and `applied` is empty; no message is due.
    bool keyOpened = false;
    // The error that ended the load: a value stored with the wrong type. The
    // values before it are applied, the later ones were not read. The window
    // shows it in its error box and skips the rest of its start-up steps.
    std::optional<QString> error;
    // What the registry store has to tell the user (a settings file that
    // could not be read and was moved aside): shown after start-up.
    std::vector<platform::RegistryNotice> notices;
};

// Reads the values in order from the settings key, creating the key
// when missing. Never throws.
SettingsLoad loadSettings(platform::Registry& registry, const Settings& design = {});

// The folders a first start falls back on.
struct StartFolders {
    QString program;  // the program's folder, without a trailing delimiter
    bool programWritable = true;
    QString pictures;  // the user's pictures folder
};

// The start folders for a program in `programFolder`, as this system has
// them: whether the folder can be written, and userPicturesFolder().
StartFolders startFoldersFor(const QString& programFolder);

// The user's pictures folder (XDG_PICTURES_DIR of the user's folders) when
// it exists, else the home folder.
QString userPicturesFolder();

// After a load that ended without error (or could not open the key): an
// empty LoadFolder becomes the program's folder, then an empty SaveFolder
// becomes LoadFolder, or the pictures folder when LoadFolder is the
// program's folder and that cannot be written (an installed program lies
// in a system folder). Stored folders are kept as they are.
void fillEmptyFolders(Settings& settings, const StartFolders& start);

struct SettingsSave {
    bool keyOpened = false;  // false: nothing was written
    int written = 0;         // how many of the values were stored
    // The first write that failed; the values after it were still tried.
    std::optional<QString> error;
};

// Writes all values in order, creating the key when missing. Never
// throws and never waits on the user: the window closes whatever happens.
SettingsSave saveSettings(platform::Registry& registry, const Settings& settings) noexcept;

}  // namespace kobaru
