// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/conversion_options.h"

#include <algorithm>
#include <array>

namespace kobaru {
namespace {

constexpr std::array<OptionChoice, 4> kSides{{
    {"height", static_cast<int>(SizeMode::smVertical)},
    {"width", static_cast<int>(SizeMode::smHorizontal)},
    {"long", static_cast<int>(SizeMode::smLongSide)},
    {"short", static_cast<int>(SizeMode::smShortSide)},
}};

constexpr std::array<OptionChoice, 6> kRotations{{
    {"none", static_cast<int>(RotationMode::rmNone)},
    {"right90", static_cast<int>(RotationMode::rmRight90)},
    {"left90", static_cast<int>(RotationMode::rmLeft90)},
    {"180", static_cast<int>(RotationMode::rm180)},
    {"flip-horizontal", static_cast<int>(RotationMode::rmFlipHorizontal)},
    {"flip-vertical", static_cast<int>(RotationMode::rmFlipVertical)},
}};

constexpr std::array<OptionChoice, 2> kOrientations{{{"exif", 1}, {"ignore", 0}}};

constexpr std::array<OptionChoice, 3> kMetadataModes{{
    {"none", static_cast<int>(MetadataMode::None)},
    {"icc", static_cast<int>(MetadataMode::ColourProfile)},
    {"all", static_cast<int>(MetadataMode::All)},
}};

constexpr std::array<OptionChoice, 2> kColourModes{{
    {"keep", static_cast<int>(ColourMode::Keep)},
    {"srgb", static_cast<int>(ColourMode::Srgb)},
}};

// The accessors of a field as a number.
template <auto Field>
int getField(const ConversionSettings& s) {
    return static_cast<int>(s.*Field);
}
template <auto Field>
void setField(ConversionSettings& s, int value) {
    using Type = std::remove_reference_t<decltype(s.*Field)>;
    s.*Field = static_cast<Type>(value);
}
template <auto Field>
ConversionOption withField(ConversionOption option) {
    option.get = &getField<Field>;
    option.set = &setField<Field>;
    return option;
}

using CS = ConversionSettings;
using QL = QLatin1StringView;

const std::array kOptions{
    withField<&CS::SizePos>({
        .storedName = QL("Pos"),
        .commandLine = QL("--side"),
        .argument = "辺",
        .help = "サイズを合わせる辺: height（縦）, width（横）,\n"
                "long（長辺、既定）, short（短辺）",
        .kind = OptionKind::SizeSide,
        .choices = kSides,
    }),
    withField<&CS::Size>({
        .storedName = QL("Size"),
        .stored = StoredForm::SizeText,
        .commandLine = QL("--size"),
        .argument = "N",
        .help = "新しいサイズ（ピクセル、8～3999、既定 160）",
        .kind = OptionKind::SizePixels,
        .least = kMinSize,
        .most = kMaxSize,
    }),
    withField<&CS::BoxHeight>({
        .storedName = QL("BoxHeight"),
        .commandLine = QL("--fit"),
        .argument = "幅x高さ",
        .help = "縦横比を保ったまま 幅×高さ の枠内に収める（枠内、\n"
                "例 1920x1080。各辺 8～3999）",
        .kind = OptionKind::SizeBox,
        .least = kMinSize,
        .most = kMaxSize,
    }),
    ConversionOption{
        .stored = StoredForm::None,
        .commandLine = QL("--scale"),
        .argument = "P",
        .help = "縦横とも P % にする（倍率、1～100）",
        .kind = OptionKind::SizePercent,
        .least = kMinScalePercent,
        .most = kMaxScalePercent,
    },
    withField<&CS::MaxFileSize>({
        .storedName = QL("MaxFileSize"),
        .commandLine = QL("--max-file-size"),
        .argument = "サイズ",
        .help = "ファイルサイズ上限（メタデータ込み）。収まるまで画質を\n"
                "下げる。500K（×1024）、2M（×1024×1024）、500KB（×1000）、\n"
                "数字だけならバイト、0 は上限なし。最低画質でも収まらない\n"
                "ファイルは最低画質で保存し、最後に名前を表示します",
        .kind = OptionKind::FileSize,
    }),
    withField<&CS::Sharp>({
        .storedName = QL("Sharp"),
        .commandLine = QL("--sharp"),
        .argument = "N",
        .help = "シャープ（0～5、既定 3、0 はなし）",
        .kind = OptionKind::Integer,
        .least = 0,
        .most = kMaxSharp,
    }),
    withField<&CS::Quality>({
        .storedName = QL("Quality"),
        .commandLine = QL("--quality"),
        .argument = "N",
        .help = "JPEG 画質（0～100 %、既定 70）",
        .kind = OptionKind::Integer,
        .least = 0,
        .most = kMaxQuality,
    }),
    withField<&CS::Progressive>({
        .storedName = QL("Prog"),
        .stored = StoredForm::Check,
        .commandLine = QL("--progressive"),
        .help = "プログレッシブ JPEG で保存する",
    }),
    withField<&CS::Rotation>({
        .storedName = QL("Rotation"),
        .keptBy = KeptBy::PresetsOnly,
        .everyPresetHolds = false,
        .unknownStoredTakesDefault = true,
        .commandLine = QL("--rotate"),
        .argument = "回転",
        .help = "none（なし、既定）, right90（右90°）, left90（左90°）,\n"
                "180（180°）, flip-horizontal（横反転）, flip-vertical（縦反転）",
        .kind = OptionKind::Choice,
        .choices = kRotations,
    }),
    withField<&CS::FollowOrientation>({
        .storedName = QL("Orientation"),
        .stored = StoredForm::Check,
        .commandLine = QL("--orientation"),
        .argument = "方法",
        .help = "EXIF の回転情報に exif（従う、既定）, ignore（従わない）。\n"
                "--rotate は正しい向きにした後に適用されます",
        .kind = OptionKind::Choice,
        .choices = kOrientations,
    }),
    withField<&CS::Metadata>({
        .storedName = QL("Metadata"),
        .unknownStoredTakesDefault = true,
        .commandLine = QL("--metadata"),
        .argument = "方法",
        .help = "保存するメタデータ: none（保存しない）,\n"
                "icc（色プロファイルのみ、既定）, all（すべて保存。\n"
                "EXIF・XMP・IPTC も残り、位置情報も残ります）",
        .kind = OptionKind::Choice,
        .choices = kMetadataModes,
    }),
    withField<&CS::Colour>({
        .storedName = QL("ConvertToSrgb"),
        .stored = StoredForm::Check,
        .everyPresetHolds = false,
        .commandLine = QL("--colour"),
        .argument = "方法",
        .help = "色: keep（そのまま、既定。CMYK・グレーの画像は\n"
                "色プロファイルから sRGB に変換）, srgb（すべての画像を\n"
                "色プロファイルから sRGB に変換。Web・メール向け）",
        .kind = OptionKind::Choice,
        .choices = kColourModes,
    }),
    withField<&CS::NoEnlarge>({
        .storedName = QL("NoEnlarge"),
        .stored = StoredForm::Check,
        .commandLine = QL("--no-enlarge"),
        .help = "元の画像より大きくしない（元のサイズのまま保存）",
    }),
    withField<&CS::KeepDates>({
        .storedName = QL("KeepDates"),
        .stored = StoredForm::Check,
        .commandLine = QL("--keep-dates"),
        .help = "変換したファイルに元のファイルの更新日時と\n"
                "アクセス日時を付ける",
    }),
    ConversionOption{
        .storedName = QL("AddName"),
        .stored = StoredForm::Text,
        .commandLine = QL("--suffix"),
        .argument = "文字",
        .help = "ファイル名に付加する文字（6 文字まで、既定 \"-s\"）",
        .kind = OptionKind::Suffix,
        .text = &CS::AddName,
    },
};

bool isSide(int side) {
    return std::any_of(kSides.begin(), kSides.end(),
                       [side](const OptionChoice& c) { return c.value == side; });
}

}  // namespace

std::span<const ConversionOption> conversionOptions() {
    return kOptions;
}

const ConversionOption* optionStoredAs(QStringView storedName) {
    for (const ConversionOption& option : kOptions) {
        if (!option.storedName.isEmpty() && storedName == option.storedName) {
            return &option;
        }
    }
    return nullptr;
}

const ConversionOption* optionSpelled(QStringView commandLine) {
    for (const ConversionOption& option : kOptions) {
        if (commandLine == option.commandLine) {
            return &option;
        }
    }
    return nullptr;
}

std::optional<int> choiceNamed(const ConversionOption& option, QStringView word) {
    for (const OptionChoice& choice : option.choices) {
        if (word == QLatin1StringView(choice.word)) {
            return choice.value;
        }
    }
    return std::nullopt;
}

bool isAcceptedSuffix(const QString& suffix) {
    return suffix.size() <= kMaxAddNameLength &&
           std::none_of(suffix.begin(), suffix.end(), isRefusedAddNameCharacter);
}

std::optional<QLatin1StringView> outOfRangeOption(const ConversionSettings& settings) {
    const auto within = [](int value, int least, int most) {
        return value >= least && value <= most;
    };
    for (const ConversionOption& option : kOptions) {
        const int value = option.get != nullptr ? option.get(settings) : 0;
        bool held = true;
        switch (option.kind) {
            case OptionKind::Switch:
                break;
            case OptionKind::Integer:
                held = within(value, option.least, option.most);
                break;
            case OptionKind::Choice:
                held = std::any_of(option.choices.begin(), option.choices.end(),
                                   [value](const OptionChoice& c) { return c.value == value; });
                break;
            case OptionKind::FileSize:
                held = value >= 0;
                break;
            case OptionKind::Suffix:
                held = isAcceptedSuffix(settings.*option.text);
                break;
            case OptionKind::SizeSide:
                held = isSide(value) || settings.SizePos == SizeMode::smFitBox ||
                       settings.SizePos == SizeMode::smScale;
                break;
            case OptionKind::SizePixels:
                held = settings.SizePos == SizeMode::smScale ||
                       within(value, option.least, option.most);
                break;
            case OptionKind::SizeBox:
                held = settings.SizePos != SizeMode::smFitBox ||
                       within(value, option.least, option.most);
                break;
            case OptionKind::SizePercent:
                held = settings.SizePos != SizeMode::smScale ||
                       within(settings.Size, option.least, option.most);
                break;
        }
        if (!held) {
            return option.commandLine;
        }
    }
    return std::nullopt;
}

}  // namespace kobaru
