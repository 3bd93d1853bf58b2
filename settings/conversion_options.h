// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/conversion_settings.h"

#include <QLatin1StringView>
#include <QString>

#include <optional>
#include <span>

namespace kobaru {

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

// One conversion option, declared once: storage, presets, the command-line
// parser, --help and the check of a settings record are made from these.
struct ConversionOption {
    // The registry value name; never renamed: stored files rely on it.
    QLatin1StringView storedName = {};
    StoredForm stored = StoredForm::Number;
    KeptBy keptBy = KeptBy::SettingsAndPresets;
    // Held by every preset since presets were first stored: a preset
    // without it was cut short and is refused. An option added later is
    // not, and a preset saved before it takes its default.
    bool everyPresetHolds = true;
    // A stored number that is none of `choices` takes the default rather
    // than being handed on as a value no one knows.
    bool unknownStoredTakesDefault = false;

    QLatin1StringView commandLine = {};  // "--sharp"
    const char* argument = "";      // the word standing for the value in --help ("N")
    const char* help = "";          // --help's text, its lines as they are shown (UTF-8)
    OptionKind kind = OptionKind::Switch;
    int least = 0;  // the range of an Integer or a size part
    int most = 0;
    std::span<const OptionChoice> choices = {};

    // The field, as a number (a switch 0 or 1, an enum its value); the
    // suffix is text (`text`).
    int (*get)(const ConversionSettings&) = nullptr;
    void (*set)(ConversionSettings&, int) = nullptr;
    QString ConversionSettings::*text = nullptr;
};

// Every conversion option, in the order of --help.
std::span<const ConversionOption> conversionOptions();

// The option of that stored name or command-line spelling; nullptr when none.
const ConversionOption* optionStoredAs(QStringView storedName);
const ConversionOption* optionSpelled(QStringView commandLine);

// The value `option` names by `word` on the command line.
std::optional<int> choiceNamed(const ConversionOption& option, QStringView word);

// What the suffix field takes: at most kMaxAddNameLength characters, none
// of them refused.
bool isAcceptedSuffix(const QString& suffix);

// Whether `settings` is a record the options can hold: every number within
// its option's range or among its choices, the suffix one the suffix field
// takes and the size within the range of its side. The first option that
// is not, by its command-line spelling.
std::optional<QLatin1StringView> outOfRangeOption(const ConversionSettings& settings);

}  // namespace kobaru
