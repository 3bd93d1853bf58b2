// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_arguments.h"

#include "core/conversion_settings.h"
#include "kobaru_version.h"
#include "files/directory_search.h"
#include "files/file_status.h"
#include "files/native_path.h"
#include "files/path_rules.h"
#include "files/processor_count.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>
#include <utility>

namespace kobaru::cli {
namespace {

template <typename T, std::size_t N>
std::optional<T> lookup(const std::array<std::pair<const char*, T>, N>& table,
                        const QString& name) {
    for (const auto& [key, value] : table) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return std::nullopt;
}

constexpr std::array<std::pair<const char*, SizeMode>, 4> kSides{{
    {"height", SizeMode::smVertical},
    {"width", SizeMode::smHorizontal},
    {"long", SizeMode::smLongSide},
    {"short", SizeMode::smShortSide},
}};

constexpr std::array<std::pair<const char*, RotationMode>, 6> kRotations{{
    {"none", RotationMode::rmNone},
    {"right90", RotationMode::rmRight90},
    {"left90", RotationMode::rmLeft90},
    {"180", RotationMode::rm180},
    {"flip-horizontal", RotationMode::rmFlipHorizontal},
    {"flip-vertical", RotationMode::rmFlipVertical},
}};

constexpr std::array<std::pair<const char*, bool>, 2> kOrientations{{
    {"exif", true},
    {"ignore", false},
}};

constexpr std::array<std::pair<const char*, MetadataMode>, 3> kMetadataModes{{
    {"none", MetadataMode::None},
    {"icc", MetadataMode::ColourProfile},
    {"all", MetadataMode::All},
}};

constexpr std::array<std::pair<const char*, ColourMode>, 2> kColourModes{{
    {"keep", ColourMode::Keep},
    {"srgb", ColourMode::Srgb},
}};

constexpr std::array<std::pair<const char*, OverwritePolicy>, 3> kPolicies{{
    {"ask", OverwritePolicy::Ask},
    {"all", OverwritePolicy::All},
    {"none", OverwritePolicy::None},
}};

std::optional<int> integerIn(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// "WxH" (or "WXH"), each side a size the size field takes.
std::optional<std::pair<int, int>> boxIn(const QString& text) {
    const QStringList sides = text.split(u'x', Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (sides.size() != 2) {
        return std::nullopt;
    }
    const auto width = integerIn(sides[0], kMinSize, kMaxSize);
    const auto height = integerIn(sides[1], kMinSize, kMaxSize);
    if (!width || !height) {
        return std::nullopt;
    }
    return std::pair{*width, *height};
}

// What the suffix field of the tool would take.
bool isValidSuffix(const QString& suffix) {
    return suffix.size() <= kMaxAddNameLength &&
           std::none_of(suffix.begin(), suffix.end(), isRefusedAddNameCharacter);
}

// The size options given on the command line. They make one of three
// choices: a side and its pixels (--side and --size, each optional), a box
// (--fit) or a percent (--scale); the choice replaces the starting one
// (a preset's) whole. Two choices at once contradict each other.
struct SizeChoice {
    std::optional<SizeMode> side;
    std::optional<int> size;
    std::optional<std::pair<int, int>> box;
    std::optional<int> percent;
    QStringList given;  // the first option of each choice, in the order given

    void note(const QString& option, const QStringList& sameChoice) {
        for (const QString& seen : given) {
            if (sameChoice.contains(seen)) {
                return;
            }
        }
        given.append(option);
    }
};

bool isSideMode(SizeMode mode) {
    return mode == SizeMode::smVertical || mode == SizeMode::smHorizontal ||
           mode == SizeMode::smLongSide || mode == SizeMode::smShortSide;
}

// Applies the size choice to `options` (the starting ones); false, with
// `error` set, for two choices at once. --side or --size alone takes the
// other half from the starting options when they choose a side too, else
// from the defaults (the long side, 160 pixels).
bool applySizeChoice(const SizeChoice& choice, ConversionSettings& options, QString& error) {
    if (choice.given.size() > 1) {
        error = QStringLiteral("%1 と %2 は一緒に指定できません（サイズの指定は --side と "
                               "--size、--fit、--scale のどれか 1 つです）")
                    .arg(choice.given[0], choice.given[1]);
        return false;
    }
    if (choice.box) {
        options.SizePos = SizeMode::smFitBox;
        std::tie(options.Size, options.BoxHeight) = *choice.box;
    } else if (choice.percent) {
        options.SizePos = SizeMode::smScale;
        options.Size = *choice.percent;
    } else if (choice.side || choice.size) {
        const ConversionSettings defaults;
        const bool startsOnASide = isSideMode(options.SizePos);
        options.Size = choice.size.value_or(startsOnASide ? options.Size : defaults.Size);
        options.SizePos = choice.side.value_or(startsOnASide ? options.SizePos : defaults.SizePos);
    }
    return true;
}

// Sets the switch `arg` names (an option without a value); false when `arg`
// is no switch.
bool applySwitch(const QString& arg, BatchArguments& result) {
    if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
        result.help = true;
    } else if (arg == QLatin1String("--version")) {
        result.version = true;
    } else if (arg == QLatin1String("-0") || arg == QLatin1String("--null")) {
        result.listSeparator = ListSeparator::Nul;
    } else if (arg == QLatin1String("--progressive")) {
        result.options.Progressive = true;
    } else if (arg == QLatin1String("--no-enlarge")) {
        result.options.NoEnlarge = true;
    } else if (arg == QLatin1String("--keep-dates")) {
        result.options.KeepDates = true;
    } else if (arg == QLatin1String("-r") || arg == QLatin1String("--recursive")) {
        result.recursive = true;
    } else if (arg == QLatin1String("-v") || arg == QLatin1String("--verbose")) {
        result.verbose = true;
    } else if (arg == QLatin1String("--replace-sources")) {
        result.replaceSources = true;
    } else {
        return false;
    }
    return true;
}

// The photo entries of one folder named on the command line; with
// `recursive` those of its sub-folders too, named by their path relative to
// `folder` (so their outputs mirror the tree in the save folder), the save
// folder's own tree left out.
void listSourceFolder(const QString& folder, bool recursive, const QString& saveFolder,
                      std::vector<BatchItem>& items, QStringList* unreadable) {
    const QStringList names = recursive
                                  ? platform::listPhotoTree(folder, saveFolder, unreadable)
                                  : platform::listPhotoFolder(folder, unreadable);
    for (const QString& name : names) {
        items.push_back({name, true, folder});
    }
}

}  // namespace

QString usageText() {
    return QStringLiteral(
        "使い方: kobaru-batch -o 保存フォルダ [オプション] ファイル|フォルダ...\n"
        "        kobaru-batch -o 保存フォルダ [オプション] --files-from 一覧\n"
        "\n"
        "画像をまとめて縮小・拡大し、JPEG ファイルとして保存フォルダに書き出します。\n"
        "読める形式: JPEG, HEIC/HEIF, AVIF, PNG, WebP, TIFF, GIF, BMP（透明な部分は白、\n"
        "アニメーションは最初のコマ）。フォルダを指定すると、その中のこれらの拡張子\n"
        "（.jpg .jpeg .jpe .heic .heif .hif .avif .png .webp .tif .tiff .gif .bmp、\n"
        "大文字小文字を問わない）のファイルをすべて変換します。\n"
        "新しいファイル名は元の名前＋付加文字＋拡張子（JPEG 以外は .jpg）です。\n"
        "IMG_1.HEIC と IMG_1.jpg のように変換後の名前が同じになるファイルがあると、\n"
        "変換を始める前にそれらを表示して終了します（終了コード 2）。\n"
        "--overwrite all を指定すると、一覧で後のファイルが先のファイルを上書きします。\n"
        "\n"
        "オプション:\n"
        "  -o, --output フォルダ   変換したファイルの保存フォルダ（必須）\n"
        "  --side 辺               サイズを合わせる辺: height（縦）, width（横）,\n"
        "                          long（長辺、既定）, short（短辺）\n"
        "  --size N                新しいサイズ（ピクセル、8～3999、既定 160）\n"
        "  --fit 幅x高さ           縦横比を保ったまま 幅×高さ の枠内に収める（枠内、\n"
        "                          例 1920x1080。各辺 8～3999）\n"
        "  --scale P               縦横とも P % にする（倍率、1～100）\n"
        "  --max-file-size サイズ  ファイルサイズ上限（メタデータ込み）。収まるまで画質を\n"
        "                          下げる。500K（×1024）、2M（×1024×1024）、500KB（×1000）、\n"
        "                          数字だけならバイト、0 は上限なし。最低画質でも収まらない\n"
        "                          ファイルは最低画質で保存し、最後に名前を表示します\n"
        "  --sharp N               シャープ（0～5、既定 3、0 はなし）\n"
        "  --quality N             JPEG 画質（0～100 %、既定 70）\n"
        "  --progressive           プログレッシブ JPEG で保存する\n"
        "  --rotate 回転           none（なし、既定）, right90（右90°）, left90（左90°）,\n"
        "                          180（180°）, flip-horizontal（横反転）, "
        "flip-vertical（縦反転）\n"
        "  --orientation 方法      EXIF の回転情報に exif（従う、既定）, ignore（従わない）。\n"
        "                          --rotate は正しい向きにした後に適用されます\n"
        "  --metadata 方法         保存するメタデータ: none（保存しない）,\n"
        "                          icc（色プロファイルのみ、既定）, all（すべて保存。\n"
        "                          EXIF・XMP・IPTC も残り、位置情報も残ります）\n"
        "  --colour 方法           色: keep（そのまま、既定。CMYK・グレーの画像は\n"
        "                          色プロファイルから sRGB に変換）, srgb（すべての画像を\n"
        "                          色プロファイルから sRGB に変換。Web・メール向け）\n"
        "  --no-enlarge            元の画像より大きくしない（元のサイズのまま保存）\n"
        "  --keep-dates            変換したファイルに元のファイルの更新日時と\n"
        "                          アクセス日時を付ける\n"
        "  --suffix 文字           ファイル名に付加する文字（6 文字まで、既定 \"-s\"）\n"
        "  --overwrite 方法        同名のファイルがあるとき: ask（確認する）, all（全て上書）,\n"
        "                          none（上書しない）。既定は端末なら ask、それ以外は none\n"
        "  --replace-sources       変換後のファイルが変換する画像そのもの（付加文字が空で\n"
        "                          保存フォルダが元のフォルダのときなど）になる場合も\n"
        "                          置き換える。指定しないと、元の画像は上書きの方法に\n"
        "                          かかわらず置き換えず、ask なら別の確認をします\n"
        "  --jobs N                同時に変換するファイル数（既定はプロセッサの数）\n"
        "  --preset 名前           保存したプリセットの設定を読み込み、ほかのオプションを\n"
        "                          その上に適用する（オプションの順序によらず）\n"
        "  --save-preset 名前      指定した変換オプションをプリセットとして保存する\n"
        "                          （-o とファイルがなければ保存だけして終了）\n"
        "  -r, --recursive         フォルダのサブフォルダの画像も変換し、保存先に\n"
        "                          同じフォルダ構成で書き出す（隠しフォルダと、\n"
        "                          フォルダへのシンボリックリンクはたどりません）\n"
        "  --files-from 一覧       変換するファイルまたはフォルダを一覧から読む（1 行に 1 つ、\n"
        "                          - は標準入力）\n"
        "  -0, --null              一覧の区切りを改行ではなく NUL 文字にする（find -print0）\n"
        "  -v, --verbose           上書しなかったファイルの名前も表示する\n"
        "  -h, --help              この説明を表示する\n"
        "  --version               バージョンを表示する\n"
        "\n"
        "サイズの指定は --side と --size、--fit、--scale のどれか 1 つです。別の指定を\n"
        "一緒に使う（--scale 50 --side long など）と使い方の誤りです。コマンドラインの\n"
        "サイズの指定は、プリセットのサイズの指定をすべて置き換えます。--side か --size\n"
        "の片方だけなら、もう一方はプリセットの値（プリセットが --fit か --scale なら\n"
        "既定の long と 160）です。\n"
        "--scale のほかは、変換後の縦横とも 8 ピクセル以上です（細長い画像の短い辺も\n"
        "8 ピクセルにします）。--no-enlarge で元のサイズのまま保存する画像は除きます。\n"
        "\n"
        "読めない・変換できないファイルがあっても残りのファイルを変換し、終了時に\n"
        "理由とともに 1 行ずつ表示します。保存フォルダがない・書き込めない、ディスクが\n"
        "いっぱいなど、変換全体に関わるエラーではその場で中止します。\n"
        "終了時に、中止したときはそのことと変換しなかったファイル数、書き出し・\n"
        "スキップ・失敗したファイル数、変換前後の合計サイズとかかった時間を\n"
        "標準エラー出力に表示します。\n"
        "\n"
        "終了コード: 0 正常終了または「全て中止」、1 変換の失敗、読めないフォルダ、\n"
        "            置き換えなかった元の画像（--overwrite all で --replace-sources なし）、\n"
        "            Ctrl+C または確認への Ctrl+D による中止、2 使い方の誤り、\n"
        "            変換後の名前が同じになるファイル\n");
}

QString versionText() {
    return QStringLiteral("kobaru-batch ") + QLatin1String(kVersion);
}

std::optional<int> parseFileSize(const QString& text) {
    struct Unit {
        const char* suffix;
        qint64 bytes;
    };
    // The longer suffixes first, so "KB" is not read as "K" after a "B".
    constexpr Unit kUnits[] = {{"KB", 1000}, {"MB", 1000 * 1000}, {"K", 1024},
                               {"M", 1024 * 1024}, {"", 1}};
    for (const Unit& unit : kUnits) {
        const QLatin1String suffix(unit.suffix);
        if (!text.endsWith(suffix, Qt::CaseInsensitive)) {
            continue;
        }
        bool ok = false;
        const qint64 number = text.chopped(suffix.size()).toLongLong(&ok, 10);
        if (!ok || number < 0 || number > std::numeric_limits<int>::max() / unit.bytes) {
            return std::nullopt;
        }
        return static_cast<int>(number * unit.bytes);
    }
    return std::nullopt;
}

std::optional<BatchArguments> parseBatchArguments(const QStringList& arguments, QString& error,
                                                  const ConversionSettings& startOptions) {
    BatchArguments result;
    result.options = startOptions;
    result.jobs = platform::processorCount();
    const QStringList sideOptions{QStringLiteral("--side"), QStringLiteral("--size")};
    SizeChoice sizeChoice;
    bool onlySources = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (onlySources || !arg.startsWith(u'-') || arg == QLatin1String("-")) {
            result.sources.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            onlySources = true;
            continue;
        }
        if (applySwitch(arg, result)) {
            continue;
        }
        // Every other option takes a value, as the next argument or after "=".
        QString name = arg;
        QString value;
        if (const qsizetype eq = arg.indexOf(u'='); arg.startsWith(QLatin1String("--")) && eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            error = QStringLiteral("%1 には値が必要です").arg(platform::displayPath(arg));
            return std::nullopt;
        }

        bool valid = true;
        if (name == QLatin1String("-o") || name == QLatin1String("--output")) {
            result.saveFolder = value;
        } else if (name == QLatin1String("--side")) {
            sizeChoice.side = lookup(kSides, value);
            valid = sizeChoice.side.has_value();
            sizeChoice.note(name, sideOptions);
        } else if (name == QLatin1String("--size")) {
            sizeChoice.size = integerIn(value, kMinSize, kMaxSize);
            valid = sizeChoice.size.has_value();
            sizeChoice.note(name, sideOptions);
        } else if (name == QLatin1String("--fit")) {
            sizeChoice.box = boxIn(value);
            valid = sizeChoice.box.has_value();
            sizeChoice.note(name, {name});
        } else if (name == QLatin1String("--scale")) {
            QString percent = value;
            if (percent.endsWith(u'%')) {
                percent.chop(1);
            }
            sizeChoice.percent = integerIn(percent, kMinScalePercent, kMaxScalePercent);
            valid = sizeChoice.percent.has_value();
            sizeChoice.note(name, {name});
        } else if (name == QLatin1String("--max-file-size")) {
            const auto limit = parseFileSize(value);
            valid = limit.has_value();
            result.options.MaxFileSize = limit.value_or(0);
        } else if (name == QLatin1String("--preset")) {
            valid = !value.isEmpty();
            result.preset = value;
        } else if (name == QLatin1String("--save-preset")) {
            valid = !value.isEmpty();
            result.savePreset = value;
        } else if (name == QLatin1String("--sharp")) {
            const auto sharp = integerIn(value, 0, kMaxSharp);
            valid = sharp.has_value();
            result.options.Sharp = sharp.value_or(0);
        } else if (name == QLatin1String("--quality")) {
            const auto quality = integerIn(value, 0, kMaxQuality);
            valid = quality.has_value();
            result.options.Quality = quality.value_or(0);
        } else if (name == QLatin1String("--rotate")) {
            const auto rotation = lookup(kRotations, value);
            valid = rotation.has_value();
            result.options.Rotation = rotation.value_or(RotationMode::rmNone);
        } else if (name == QLatin1String("--orientation")) {
            const auto follow = lookup(kOrientations, value);
            valid = follow.has_value();
            result.options.FollowOrientation = follow.value_or(true);
        } else if (name == QLatin1String("--metadata")) {
            const auto metadata = lookup(kMetadataModes, value);
            valid = metadata.has_value();
            result.options.Metadata = metadata.value_or(MetadataMode::ColourProfile);
        } else if (name == QLatin1String("--colour")) {
            const auto colour = lookup(kColourModes, value);
            valid = colour.has_value();
            result.options.Colour = colour.value_or(ColourMode::Keep);
        } else if (name == QLatin1String("--suffix")) {
            valid = isValidSuffix(value);
            result.options.AddName = value;
        } else if (name == QLatin1String("--overwrite")) {
            result.overwrite = lookup(kPolicies, value);
            valid = result.overwrite.has_value();
        } else if (name == QLatin1String("--files-from")) {
            result.filesFrom = value;
        } else if (name == QLatin1String("--jobs")) {
            const auto jobs = integerIn(value, 1, 256);
            valid = jobs.has_value();
            result.jobs = jobs.value_or(1);
        } else {
            error = QStringLiteral("不明なオプションです: %1").arg(platform::displayPath(name));
            return std::nullopt;
        }
        if (!valid) {
            error = QStringLiteral("%1 の値が正しくありません: %2")
                        .arg(name, platform::displayPath(value));
            return std::nullopt;
        }
    }
    if (result.help || result.version) {
        return result;
    }
    if (!applySizeChoice(sizeChoice, result.options, error)) {
        return std::nullopt;
    }
    if (result.savePreset && result.saveFolder.isEmpty() && result.sources.isEmpty() &&
        !result.filesFrom) {
        return result;  // only storing the options
    }
    if (result.saveFolder.isEmpty()) {
        error = QStringLiteral("保存フォルダを -o で指定してください");
        return std::nullopt;
    }
    if (result.sources.isEmpty() && !result.filesFrom) {
        error = QStringLiteral("変換するファイルまたはフォルダを指定してください");
        return std::nullopt;
    }
    if (result.listSeparator == ListSeparator::Nul && !result.filesFrom) {
        error = QStringLiteral("-0 は --files-from と一緒に指定してください");
        return std::nullopt;
    }
    return result;
}

std::vector<BatchItem> listSources(const QStringList& sources, bool recursive,
                                   const QString& saveFolder, QStringList* unreadable) {
    std::vector<BatchItem> items;
    for (const QString& source : sources) {
        if (platform::isFolder(source)) {
            listSourceFolder(source, recursive, saveFolder, items, unreadable);
        } else {
            QString folder = platform::folderPart(source);
            if (folder.isEmpty()) {
                folder = QStringLiteral(".");
            }
            items.push_back({platform::fileNamePart(source), true, folder});
        }
    }
    return items;
}

}  // namespace kobaru::cli
