// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <span>
#include <type_traits>

namespace kobaru {

// Which side of the picture receives the new size.
enum class SizeMode : int {
    smVertical = 0,    // the height
    smHorizontal = 1,  // the width
    smLongSide = 2,
    smShortSide = 3,
    smFitBox = 4,  // "枠内": within Size x BoxHeight, the proportions kept
    smScale = 5,   // "倍率": both sides at Size percent (1-100)
};

// Applied to the decoded picture before the new size is computed.
enum class RotationMode : int {
    rmNone = 0,
    rmRight90 = 1,  // quarter turn clockwise
    rmLeft90 = 2,   // quarter turn counter-clockwise
    rm180 = 3,
    rmFlipHorizontal = 4,  // mirror left to right
    rmFlipVertical = 5,    // mirror top to bottom
};

// What a converted file keeps of its source's metadata.
enum class MetadataMode : int {
    None = 0,           // pixels only
    ColourProfile = 1,  // the ICC profile
    All = 2,            // the ICC profile, EXIF, XMP and IPTC
};

// What a conversion does with the colours of its source.
enum class ColourMode : int {
    Keep = 0,  // pixels as they are, with their profile; only CMYK and grey
               // photos with a profile are converted to sRGB
    Srgb = 1,  // every picture converted from its profile to sRGB
};

inline constexpr int kMinSize = 8;
inline constexpr int kMaxSize = 3999;
inline constexpr int kMaxSharp = 5;
inline constexpr int kMaxQuality = 100;
inline constexpr int kMinScalePercent = 1;
inline constexpr int kMaxScalePercent = 100;
inline constexpr int kMaxAddNameLength = 6;

// The characters a file-name suffix may not hold (they would leave the save
// folder or make a name the file systems of the photos' users refuse).
inline constexpr QStringView kRefusedAddNameCharacters = u"\"*,./:;<>?\\|";

// A suffix refuses those twelve and every control character (a pasted TAB or
// line feed would make a name no one can type).
inline bool isRefusedAddNameCharacter(QChar c) {
    return c.category() == QChar::Other_Control || kRefusedAddNameCharacters.contains(c);
}

// The options of one conversion, shared by the batch run, the detail
// dialog's sample and kobaru-batch.
struct ConversionSettings {
    SizeMode SizePos = SizeMode::smLongSide;
    int Size = 160;       // pixels; under smScale a percent; under smFitBox the box's width
    int BoxHeight = 120;  // the box's height under smFitBox, pixels
    int Sharp = 3;
    int Quality = 70;  // 0 is written as 1
    bool Progressive = false;
    RotationMode Rotation = RotationMode::rmNone;
    QString AddName = QStringLiteral("-s");
    // Turn the picture upright by its EXIF orientation before everything else.
    bool FollowOrientation = true;
    MetadataMode Metadata = MetadataMode::ColourProfile;
    ColourMode Colour = ColourMode::Keep;
    // Keep the source's own size where the new one would be larger.
    bool NoEnlarge = false;
    // Give each written file its source's modification and access times.
    bool KeepDates = false;
    // The largest file to write, in bytes, metadata included; 0: no limit.
    // The quality is lowered as far as needed, never raised.
    int MaxFileSize = 0;

    friend bool operator==(const ConversionSettings&, const ConversionSettings&) = default;
};

// What the value of a conversion option is, which says how the command line
// reads it and how the store keeps it.
enum class OptionKind {
    Switch,    // on when given, a check item; stored as 0 or 1
    Integer,   // a number within [least, most]
    Choice,    // one of `choices`, named on the command line by its word
    FileSize,  // a number of bytes, with K, M, KB or MB (see parseFileSize)
    Suffix,    // the text added to file names
    // The parts of the size rule: the command line makes one choice of them
    // (a side and its pixels, a box, a percent), which replaces the
    // starting one whole.
    SizeSide,
    SizePixels,
    SizeBox,
    SizePercent,
};

// How a stored value is kept and read back.
enum class StoredForm {
    None,    // not stored by itself (part of another stored value)
    Number,  // the value's number as it is
    Check,   // 0 or 1; any other number reads as on
    Text,    // a string
    // The size field's text: the window keeps it as typed, so only a
    // conversion reads it as a number.
    SizeText,
};

// Which stored sets keep the option.
enum class KeptBy {
    SettingsAndPresets,
    PresetsOnly,  // every start of the window begins with the default
};

struct OptionChoice {
    const char* word;  // on the command line
    int value;         // the field's value, as a number
};

// One conversion option, declared once beside its field (see
// kConversionOptions): the settings and presets store it, kobaru-batch reads
// it, lists it in --help and completes it, and a settings record is checked
// against it, all from its row.
struct ConversionOption {
    // The registry value name; never renamed: stored files rely on it.
    QLatin1StringView storedName = {};
    StoredForm stored = StoredForm::Number;
    KeptBy keptBy = KeptBy::SettingsAndPresets;
    // Held by every preset since presets were first stored: a preset
    // without it was cut short and is refused. An option added later is
    // not (so it stays false), and a preset saved before it takes its
    // default.
    bool everyPresetHolds = false;
    // A stored number that is none of `choices` takes the default rather
    // than being handed on as a value no one knows.
    bool unknownStoredTakesDefault = false;

    QLatin1StringView commandLine = {};  // "--sharp"
    const char* argument = "";           // the word standing for the value in --help ("N")
    const char* help = "";               // --help's text, its lines as they are shown (UTF-8)
    OptionKind kind = OptionKind::Switch;
    int least = 0;  // the range of an Integer or a size part
    int most = 0;
    std::span<const OptionChoice> choices = {};

    // The field, as a number (a switch 0 or 1, an enum its value); the
    // suffix is text (`text`).
    int (*get)(const ConversionSettings&) = nullptr;
    void (*set)(ConversionSettings&, int) = nullptr;
    QString ConversionSettings::*text = nullptr;

    // The detail dialog shows and changes it; the window keeps its own
    // choice of the others while the dialog is open.
    bool inDetailDialog = false;
};

inline constexpr std::array<OptionChoice, 4> kSideChoices{{
    {"height", static_cast<int>(SizeMode::smVertical)},
    {"width", static_cast<int>(SizeMode::smHorizontal)},
    {"long", static_cast<int>(SizeMode::smLongSide)},
    {"short", static_cast<int>(SizeMode::smShortSide)},
}};

inline constexpr std::array<OptionChoice, 6> kRotationChoices{{
    {"none", static_cast<int>(RotationMode::rmNone)},
    {"right90", static_cast<int>(RotationMode::rmRight90)},
    {"left90", static_cast<int>(RotationMode::rmLeft90)},
    {"180", static_cast<int>(RotationMode::rm180)},
    {"flip-horizontal", static_cast<int>(RotationMode::rmFlipHorizontal)},
    {"flip-vertical", static_cast<int>(RotationMode::rmFlipVertical)},
}};

inline constexpr std::array<OptionChoice, 2> kOrientationChoices{{{"exif", 1}, {"ignore", 0}}};

inline constexpr std::array<OptionChoice, 3> kMetadataChoices{{
    {"none", static_cast<int>(MetadataMode::None)},
    {"icc", static_cast<int>(MetadataMode::ColourProfile)},
    {"all", static_cast<int>(MetadataMode::All)},
}};

inline constexpr std::array<OptionChoice, 2> kColourChoices{{
    {"keep", static_cast<int>(ColourMode::Keep)},
    {"srgb", static_cast<int>(ColourMode::Srgb)},
}};

// The accessors of a field as a number.
namespace option_fields {
template <auto Field>
constexpr int getField(const ConversionSettings& s) {
    return static_cast<int>(s.*Field);
}
template <auto Field>
constexpr void setField(ConversionSettings& s, int value) {
    using Type = std::remove_reference_t<decltype(s.*Field)>;
    s.*Field = static_cast<Type>(value);
}
template <auto Field>
constexpr ConversionOption withField(ConversionOption option) {
    option.get = &getField<Field>;
    option.set = &setField<Field>;
    return option;
}
}  // namespace option_fields

// Every conversion option, in the order of --help. A new option is a field
// of ConversionSettings and a row here.
inline constexpr std::array kConversionOptions{
    option_fields::withField<&ConversionSettings::SizePos>({
        .storedName = QLatin1StringView("Pos"),
        .everyPresetHolds = true,
        .commandLine = QLatin1StringView("--side"),
        .argument = "辺",
        .help = "サイズを合わせる辺: height（縦）, width（横）,\n"
                "long（長辺、既定）, short（短辺）",
        .kind = OptionKind::SizeSide,
        .choices = kSideChoices,
        .inDetailDialog = true,
    }),
    option_fields::withField<&ConversionSettings::Size>({
        .storedName = QLatin1StringView("Size"),
        .stored = StoredForm::SizeText,
        .everyPresetHolds = true,
        .commandLine = QLatin1StringView("--size"),
        .argument = "N",
        .help = "新しいサイズ（ピクセル、8～3999、既定 160）",
        .kind = OptionKind::SizePixels,
        .least = kMinSize,
        .most = kMaxSize,
        .inDetailDialog = true,
    }),
    option_fields::withField<&ConversionSettings::BoxHeight>({
        .storedName = QLatin1StringView("BoxHeight"),
        .everyPresetHolds = true,
        .commandLine = QLatin1StringView("--fit"),
        .argument = "幅x高さ",
        .help = "縦横比を保ったまま 幅×高さ の枠内に収める（枠内、\n"
                "例 1920x1080。各辺 8～3999）",
        .kind = OptionKind::SizeBox,
        .least = kMinSize,
        .most = kMaxSize,
        .inDetailDialog = true,
    }),
    ConversionOption{
        .stored = StoredForm::None,
        .commandLine = QLatin1StringView("--scale"),
        .argument = "P",
        .help = "縦横とも P % にする（倍率、1～100）",
        .kind = OptionKind::SizePercent,
        .least = kMinScalePercent,
        .most = kMaxScalePercent,
    },
    option_fields::withField<&ConversionSettings::MaxFileSize>({
        .storedName = QLatin1StringView("MaxFileSize"),
        .everyPresetHolds = true,
        .commandLine = QLatin1StringView("--max-file-size"),
        .argument = "サイズ",
        .help = "ファイルサイズ上限（メタデータ込み）。収まるまで画質を\n"
                "下げる。500K（×1024）、2M（×1024×1024）、500KB（×1000）、\n"
                "数字だけならバイト、0 は上限なし。最低画質でも収まらない\n"
                "ファイルは最低画質で保存し、最後に名前を表示します",
        .kind = OptionKind::FileSize,
        .inDetailDialog = true,
    }),
    option_fields::withField<&ConversionSettings::Sharp>({
        .storedName = QLatin1StringView("Sharp"),
        .everyPresetHolds = true,
        .commandLine = QLatin1StringView("--sharp"),
        .argument = "N",
        .help = "シャープ（0～5、既定 3、0 はなし）",
        .kind = OptionKind::Integer,
        .least = 0,
        .most = kMaxSharp,
        .inDetailDialog = true,
    }),
    option_fields::withField<&ConversionSettings::Quality>({
        .storedName = QLatin1StringView("Quality"),
        .everyPresetHolds = true,
        .commandLine = QLatin1StringView("--quality"),
        .argument = "N",
        .help = "JPEG 画質（0～100 %、既定 70）",
        .kind = OptionKind::Integer,
        .least = 0,
        .most = kMaxQuality,
        .inDetailDialog = true,
    }),
    option_fields::withField<&ConversionSettings::Progressive>({
        .storedName = QLatin1StringView("Prog"),
        .stored = StoredForm::Check,
        .everyPresetHolds = true,
        .commandLine = QLatin1StringView("--progressive"),
        .help = "プログレッシブ JPEG で保存する",
        .inDetailDialog = true,
    }),
    option_fields::withField<&ConversionSettings::Rotation>({
        .storedName = QLatin1StringView("Rotation"),
        .keptBy = KeptBy::PresetsOnly,
        .unknownStoredTakesDefault = true,
        .commandLine = QLatin1StringView("--rotate"),
        .argument = "回転",
        .help = "none（なし、既定）, right90（右90°）, left90（左90°）,\n"
                "180（180°）, flip-horizontal（横反転）, flip-vertical（縦反転）",
        .kind = OptionKind::Choice,
        .choices = kRotationChoices,
    }),
    option_fields::withField<&ConversionSettings::FollowOrientation>({
        .storedName = QLatin1StringView("Orientation"),
        .stored = StoredForm::Check,
        .everyPresetHolds = true,
        .commandLine = QLatin1StringView("--orientation"),
        .argument = "方法",
        .help = "EXIF の回転情報に exif（従う、既定）, ignore（従わない）。\n"
                "--rotate は正しい向きにした後に適用されます",
        .kind = OptionKind::Choice,
        .choices = kOrientationChoices,
    }),
    option_fields::withField<&ConversionSettings::Metadata>({
        .storedName = QLatin1StringView("Metadata"),
        .everyPresetHolds = true,
        .unknownStoredTakesDefault = true,
        .commandLine = QLatin1StringView("--metadata"),
        .argument = "方法",
        .help = "保存するメタデータ: none（保存しない）,\n"
                "icc（色プロファイルのみ、既定）, all（すべて保存。\n"
                "EXIF・XMP・IPTC も残り、位置情報も残ります）",
        .kind = OptionKind::Choice,
        .choices = kMetadataChoices,
    }),
    option_fields::withField<&ConversionSettings::Colour>({
        .storedName = QLatin1StringView("ConvertToSrgb"),
        .stored = StoredForm::Check,
        .commandLine = QLatin1StringView("--colour"),
        .argument = "方法",
        .help = "色: keep（そのまま、既定。CMYK・グレーの画像は\n"
                "色プロファイルから sRGB に変換）, srgb（すべての画像を\n"
                "色プロファイルから sRGB に変換。Web・メール向け）",
        .kind = OptionKind::Choice,
        .choices = kColourChoices,
    }),
    option_fields::withField<&ConversionSettings::NoEnlarge>({
        .storedName = QLatin1StringView("NoEnlarge"),
        .stored = StoredForm::Check,
        .everyPresetHolds = true,
        .commandLine = QLatin1StringView("--no-enlarge"),
        .help = "元の画像より大きくしない（元のサイズのまま保存）",
    }),
    option_fields::withField<&ConversionSettings::KeepDates>({
        .storedName = QLatin1StringView("KeepDates"),
        .stored = StoredForm::Check,
        .everyPresetHolds = true,
        .commandLine = QLatin1StringView("--keep-dates"),
        .help = "変換したファイルに元のファイルの更新日時と\n"
                "アクセス日時を付ける",
    }),
    ConversionOption{
        .storedName = QLatin1StringView("AddName"),
        .stored = StoredForm::Text,
        .everyPresetHolds = true,
        .commandLine = QLatin1StringView("--suffix"),
        .argument = "文字",
        .help = "ファイル名に付加する文字（6 文字まで、既定 \"-s\"）",
        .kind = OptionKind::Suffix,
        .text = &ConversionSettings::AddName,
    },
};

// The quality handed to the encoder: the library knows no quality 0.
inline int encoderQuality(int quality) {
    return quality < 1 ? 1 : quality;
}

}  // namespace kobaru
