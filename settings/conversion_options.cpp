// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/conversion_options.h"

#include <algorithm>
#include <array>

namespace kobaru {
namespace {

bool isSide(int side) {
    return std::any_of(kSideChoices.begin(), kSideChoices.end(),
                       [side](const OptionChoice& c) { return c.value == side; });
}

}  // namespace

std::span<const ConversionOption> conversionOptions() {
    return kConversionOptions;
}

const ConversionOption* optionStoredAs(QStringView storedName) {
    for (const ConversionOption& option : kConversionOptions) {
        if (!option.storedName.isEmpty() && storedName == option.storedName) {
            return &option;
        }
    }
    return nullptr;
}

const ConversionOption* optionSpelled(QStringView commandLine) {
    for (const ConversionOption& option : kConversionOptions) {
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
    for (const ConversionOption& option : kConversionOptions) {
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
