// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_settings.h"

#include <QString>

#include <optional>
#include <span>

namespace kobaru {

// Every conversion option (kConversionOptions), in the order of --help.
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
