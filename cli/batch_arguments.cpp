// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_arguments.h"

#include "core/base/conversion_settings.h"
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

// Turns the command line of a batch conversion into a BatchArguments and its named files and
// folders into BatchItems. The parser walks the arguments once, collecting conversion options in a
// GivenOptions instead of applying them at once; after the walk they are laid over the starting
// options, and only then are rules that span several options checked. Size options are held apart
// from the rest because they exclude or complete one another. Failure is an empty optional plus a
// message in the caller's error string. Listing the sources is a separate step that takes the
// parsed folder, recursion and save folder values.
constexpr std::array<std::pair<const char*, OverwritePolicy>, 3> kPolicies{{
    {"ask", OverwritePolicy::Ask},
    {"all", OverwritePolicy::All},
    {"none", OverwritePolicy::None},
}};

// The match is exact and case-sensitive, so "All" gives an empty result, which the parser reports
// as a bad value for --overwrite.
std::optional<OverwritePolicy> policyNamed(const QString& name) {
    for (const auto& [key, value] : kPolicies) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return std::nullopt;
}

// Both bounds are included. The base is fixed at 10, so "010" is 10 and "0x10" is refused; text
// that overflows an int fails through ok instead of being clamped.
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
    // Keeping the empty parts is what rejects stray separators: "800x" still yields two parts, the
    // second failing as a number, and "x800x600" yields three. With them skipped, the latter would
    // pass as 800 by 600.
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
    // Giving the same option twice is no conflict, and --side with --size counts as one choice.
    // For "--side, --size, --fit" the list ends as --side and --fit, and those two names appear in
    // the parser's error.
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
    // Only the kinds that end in one plain number fill this and reach the shared code after the
    // switch. The suffix and size kinds store their value themselves and return early.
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
            // The text is stored before it is checked. That does no harm in the parser, which
            // drops the whole result when this returns false.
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
            // At most one percent sign is removed, so "50" and "50%" mean the same while "50%%"
            // fails as a number.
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

// Tells the modes in which Size is the length of one side from fitting a box and scaling, where
// the same field is a box width or a percentage.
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
        // Taken before SizePos is overwritten, as both lines below depend on the starting mode. If
        // the start is a scale of 50 percent, --side alone must not inherit that 50 as pixels: it
        // gets the default 160, and --size 800 alone gets the default long side.
        const bool startsOnASide = isSideMode(options.SizePos);
        options.Size = choice.size.value_or(startsOnASide ? options.Size : defaults.Size);
        options.SizePos = choice.side.value_or(startsOnASide ? options.SizePos : defaults.SizePos);
    }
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
    // The save folder matters only to the recursive listing; a flat listing ignores it.
    const QStringList names = recursive ? platform::listPhotoTree(folder, saveFolder, unreadable)
                                        : platform::listPhotoFolder(folder, unreadable);
    for (const QString& name : names) {
        items.push_back({name, true, folder});
    }
}

}  // namespace

// Reads a byte count with an optional unit in either letter case: "500KB" is 500000 and "2K" is
// 2048. The last unit, with its empty suffix, takes plain numbers. Fractions, negative numbers and
// a unit without a number are refused.
std::optional<int> parseFileSize(const QString& text) {
    struct Unit {
        const char* suffix;
        qint64 bytes;
    };
    // The longer suffixes first, so "KB" is not read as "K" after a "B".
    constexpr Unit kUnits[] = {
        {"KB", 1000}, {"MB", 1000 * 1000}, {"K", 1024}, {"M", 1024 * 1024}, {"", 1}};
    for (const Unit& unit : kUnits) {
        const QLatin1String suffix(unit.suffix);
        if (!text.endsWith(suffix, Qt::CaseInsensitive)) {
            continue;
        }
        bool ok = false;
        const qint64 number = text.chopped(suffix.size()).toLongLong(&ok, 10);
        // Dividing the limit instead of multiplying the number keeps the test itself from
        // overflowing. With "M" the limit is 2147483647 / 1048576 = 2047, so "2047M" passes and
        // "2048M", one byte over the int range, is refused.
        if (!ok || number < 0 || number > std::numeric_limits<int>::max() / unit.bytes) {
            return std::nullopt;
        }
        return static_cast<int>(number * unit.bytes);
    }
    return std::nullopt;
}

// Works on its own copy of the starting options and leaves the collected values unchanged, so they
// can be applied again to another start. Values go in command-line order, so the last of several
// suffixes stays. The size choice comes after them all, wherever it stood on the command line.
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
        // A lone "-" counts as a source, and after "--" so does every argument, which lets file
        // names begin with a dash.
        if (onlySources || !arg.startsWith(u'-') || arg == QLatin1String("-")) {
            result.sources.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            onlySources = true;
            continue;
        }
        // Switches must be recognised before the code below looks for a value, or they would
        // swallow the following argument.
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
        // Only long options can carry their value after "=", and the split is at the first one, so
        // "--output=a=b" names the folder "a=b".
        if (const qsizetype eq = arg.indexOf(u'='); arg.startsWith(QLatin1String("--")) && eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
        } else if (i + 1 < arguments.size()) {
            // Advancing the index consumes the value, so the loop does not read it again as an
            // option or source. It is taken as it stands, even with a leading dash.
            value = arguments[++i];
        } else {
            error = QStringLiteral("%1 には値が必要です").arg(platform::displayPath(arg));
            return std::nullopt;
        }

        bool valid = true;
        const ConversionOption* option = optionSpelled(name);
        // A conversion switch written with "=value" fails this test and ends as an unknown option.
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
            // The fallback of 1 only fills the field until the validity check below returns the
            // error.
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
    // A preset is only recorded by name here; these options rest on startOptions alone.
    result.options = result.given.appliedTo(startOptions);
    // Help and version skip the completeness checks below, but a bad option anywhere in the
    // arguments has already failed in the loop.
    if (result.help || result.version) {
        return result;
    }
    if (const QStringList& sizes = result.given.size.given; sizes.size() > 1) {
        error = QStringLiteral(
                    "%1 と %2 は一緒に指定できません（サイズの指定は --side と "
                    "--size、--fit、--scale のどれか 1 つです）")
                    .arg(sizes[0], sizes[1]);
        return std::nullopt;
    }
    // This must precede the save folder check, which would otherwise demand -o. Once a folder,
    // source or list is given as well, the command counts as a conversion and must be complete.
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

// Items follow the order of the sources, and a photo named twice is listed twice. Whatever is not
// a folder becomes an item without a check here that it exists, and only folder listings can add
// to unreadable.
std::vector<BatchItem> listSources(const QStringList& sources, bool recursive,
                                   const QString& saveFolder, QStringList* unreadable) {
    std::vector<BatchItem> items;
    for (const QString& source : sources) {
        if (platform::isFolder(source)) {
            listSourceFolder(source, recursive, saveFolder, items, unreadable);
        } else {
            QString folder = platform::folderPart(source);
            // A bare name such as "a.jpg" has no folder part, so the current folder stands in for
            // it.
            if (folder.isEmpty()) {
                folder = QStringLiteral(".");
            }
            items.push_back({platform::fileNamePart(source), true, folder});
        }
    }
    return items;
}

}  // namespace kobaru::cli
