// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_arguments.h"

#include "core/conversion_settings.h"
#include "kobaru_version.h"
#include "files/directory_search.h"
#include "files/file_status.h"
#include "files/native_path.h"
#include "files/path_rules.h"
#include "files/processor_count.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>
#include <utility>

namespace kobaru::cli {
namespace {

constexpr std::array<std::pair<const char*, OverwritePolicy>, 3> kPolicies{{
    {"ask", OverwritePolicy::Ask},
    {"all", OverwritePolicy::All},
    {"none", OverwritePolicy::None},
}};

std::optional<OverwritePolicy> policyNamed(const QString& name) {
    for (const auto& [key, value] : kPolicies) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<int> integerIn(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// "WxH" (or "WXH"), each side a size the size field takes.
std::optional<std::pair<int, int>> boxIn(const QString& text, int least, int most) {
    const QStringList sides = text.split(u'x', Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (sides.size() != 2) {
        return std::nullopt;
    }
    const auto width = integerIn(sides[0], least, most);
    const auto height = integerIn(sides[1], least, most);
    if (!width || !height) {
        return std::nullopt;
    }
    return std::pair{*width, *height};
}

// Notes `option` as the first of its choice (--side and --size are one).
void noteSizeOption(SizeChoice& choice, const QString& option) {
    const auto sameChoice = [&option](const QString& seen) {
        const auto isSideChoice = [](const QString& name) {
            return name == QLatin1String("--side") || name == QLatin1String("--size");
        };
        return seen == option || (isSideChoice(seen) && isSideChoice(option));
    };
    if (std::none_of(choice.given.begin(), choice.given.end(), sameChoice)) {
        choice.given.append(option);
    }
}

// Reads the value of the conversion option `option`; false when the value
// is not one it takes.
bool readOptionValue(const ConversionOption& option, const QString& value, GivenOptions& given) {
    std::optional<int> number;
    switch (option.kind) {
        case OptionKind::Switch:
            number = 1;
            break;
        case OptionKind::Integer:
            number = integerIn(value, option.least, option.most);
            break;
        case OptionKind::Choice:
            number = choiceNamed(option, value);
            break;
        case OptionKind::FileSize:
            number = parseFileSize(value);
            break;
        case OptionKind::Suffix:
            given.values.push_back({&option, 0, value});
            return isAcceptedSuffix(value);
        case OptionKind::SizeSide:
            noteSizeOption(given.size, option.commandLine);
            if (const auto side = choiceNamed(option, value)) {
                given.size.side = static_cast<SizeMode>(*side);
            }
            return given.size.side.has_value();
        case OptionKind::SizePixels:
            noteSizeOption(given.size, option.commandLine);
            given.size.size = integerIn(value, option.least, option.most);
            return given.size.size.has_value();
        case OptionKind::SizeBox:
            noteSizeOption(given.size, option.commandLine);
            given.size.box = boxIn(value, option.least, option.most);
            return given.size.box.has_value();
        case OptionKind::SizePercent: {
            noteSizeOption(given.size, option.commandLine);
            QString percent = value;
            if (percent.endsWith(u'%')) {
                percent.chop(1);
            }
            given.size.percent = integerIn(percent, option.least, option.most);
            return given.size.percent.has_value();
        }
    }
    if (number) {
        given.values.push_back({&option, *number, {}});
    }
    return number.has_value();
}

bool isSideMode(SizeMode mode) {
    return mode == SizeMode::smVertical || mode == SizeMode::smHorizontal ||
           mode == SizeMode::smLongSide || mode == SizeMode::smShortSide;
}

// Applies the size choice to `options` (the starting ones). --side or
// --size alone takes the other half from the starting options when they
// choose a side too, else from the defaults (the long side, 160 pixels).
void applySizeChoice(const SizeChoice& choice, ConversionSettings& options) {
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
}

// How wide a terminal shows `text`: the Japanese characters take two columns.
qsizetype shownWidth(const QString& text) {
    qsizetype width = 0;
    for (const QChar c : text) {
        width += c.unicode() < 0x80 ? 1 : 2;
    }
    return width;
}

// One entry of --help's option list: the option's names and its value's
// word in the first column, then its text, line by line.
QString helpEntry(const QString& column, const QString& help) {
    constexpr qsizetype kTextColumn = 24;
    const QStringList lines = help.split(u'\n');
    QString entry = QStringLiteral("  ") + column +
                    QString(std::max<qsizetype>(2, kTextColumn - shownWidth(column)), u' ') +
                    lines.first() + u'\n';
    for (qsizetype i = 1; i < lines.size(); ++i) {
        entry += QString(kTextColumn + 2, u' ') + lines[i] + u'\n';
    }
    return entry;
}

struct RunOptionHelp {
    const char* column;
    const char* help;
};

// The options of the run itself, after the conversion options in --help.
constexpr RunOptionHelp kRunOptionsHelp[] = {
    {"--overwrite 方法",
     "同名のファイルがあるとき: ask（確認する）, all（全て上書）,\n"
     "none（上書しない）。既定は端末なら ask、それ以外は none"},
    {"--replace-sources",
     "変換後のファイルが変換する画像そのもの（付加文字が空で\n"
     "保存フォルダが元のフォルダのときなど）になる場合も\n"
     "置き換える。指定しないと、元の画像は上書きの方法に\n"
     "かかわらず置き換えず、ask なら別の確認をします"},
    {"--jobs N", "同時に変換するファイル数（既定はプロセッサの数）"},
    {"--preset 名前",
     "保存したプリセットの設定を読み込み、ほかのオプションを\n"
     "その上に適用する（オプションの順序によらず）"},
    {"--save-preset 名前",
     "指定した変換オプションをプリセットとして保存する\n"
     "（-o とファイルがなければ保存だけして終了）"},
    {"-r, --recursive",
     "フォルダのサブフォルダの画像も変換し、保存先に\n"
     "同じフォルダ構成で書き出す（隠しフォルダと、\n"
     "フォルダへのシンボリックリンクはたどりません）"},
    {"--files-from 一覧",
     "変換するファイルまたはフォルダを一覧から読む（1 行に 1 つ、\n"
     "- は標準入力）"},
    {"-0, --null", "一覧の区切りを改行ではなく NUL 文字にする（find -print0）"},
    {"-v, --verbose", "上書しなかったファイルの名前も表示する"},
    {"-h, --help", "この説明を表示する"},
    {"--version", "バージョンを表示する"},
};

struct HelpEntry {
    QString column;  // the option's names and its value's word
    QString text;
};

// --help's option list: the save folder, the conversion options, the run's.
std::vector<HelpEntry> helpEntries() {
    std::vector<HelpEntry> entries{{QStringLiteral("-o, --output フォルダ"),
                                    QStringLiteral("変換したファイルの保存フォルダ（必須）")}};
    for (const ConversionOption& option : conversionOptions()) {
        QString column = option.commandLine;
        if (*option.argument != 0) {
            column += u' ' + QString::fromUtf8(option.argument);
        }
        entries.push_back({column, QString::fromUtf8(option.help)});
    }
    for (const RunOptionHelp& option : kRunOptionsHelp) {
        entries.push_back({QString::fromUtf8(option.column), QString::fromUtf8(option.help)});
    }
    return entries;
}

QString optionsHelp() {
    QString text;
    for (const HelpEntry& entry : helpEntries()) {
        text += helpEntry(entry.column, entry.text);
    }
    return text;
}

// Sets the switch `arg` names (an option without a value); false when `arg`
// is no switch. The conversion options' switches are in the options table.
bool applySwitch(const QString& arg, BatchArguments& result) {
    if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
        result.help = true;
    } else if (arg == QLatin1String("--version")) {
        result.version = true;
    } else if (arg == QLatin1String("-0") || arg == QLatin1String("--null")) {
        result.listSeparator = ListSeparator::Nul;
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
        "オプション:\n") +
           optionsHelp() +
           QStringLiteral(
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

QStringList optionSpellings() {
    QStringList spellings;
    for (const HelpEntry& entry : helpEntries()) {
        for (const QString& word : entry.column.split(QRegularExpression(QStringLiteral("[, ]+")))) {
            if (word.startsWith(u'-')) {
                spellings.append(word);
            }
        }
    }
    return spellings;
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

ConversionSettings GivenOptions::appliedTo(ConversionSettings start) const {
    for (const Value& value : values) {
        if (value.option->kind == OptionKind::Suffix) {
            start.*value.option->text = value.text;
        } else {
            value.option->set(start, value.number);
        }
    }
    applySizeChoice(size, start);
    return start;
}

std::optional<BatchArguments> parseBatchArguments(const QStringList& arguments, QString& error,
                                                  const ConversionSettings& startOptions) {
    BatchArguments result;
    result.jobs = platform::processorCount();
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
        if (const ConversionOption* option = optionSpelled(arg);
            option != nullptr && option->kind == OptionKind::Switch) {
            readOptionValue(*option, {}, result.given);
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
        const ConversionOption* option = optionSpelled(name);
        if (option != nullptr && option->kind != OptionKind::Switch) {
            valid = readOptionValue(*option, value, result.given);
        } else if (name == QLatin1String("-o") || name == QLatin1String("--output")) {
            result.saveFolder = value;
        } else if (name == QLatin1String("--preset")) {
            valid = !value.isEmpty();
            result.preset = value;
        } else if (name == QLatin1String("--save-preset")) {
            valid = !value.isEmpty();
            result.savePreset = value;
        } else if (name == QLatin1String("--overwrite")) {
            result.overwrite = policyNamed(value);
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
    result.options = result.given.appliedTo(startOptions);
    if (result.help || result.version) {
        return result;
    }
    if (const QStringList& sizes = result.given.size.given; sizes.size() > 1) {
        error = QStringLiteral("%1 と %2 は一緒に指定できません（サイズの指定は --side と "
                               "--size、--fit、--scale のどれか 1 つです）")
                    .arg(sizes[0], sizes[1]);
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
