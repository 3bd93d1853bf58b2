// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/batch_presets.h"

#include "files/native_path.h"
#include "messages/failure_text.h"
#include "settings/presets.h"
#include "settings/tool_state.h"

namespace kobaru::cli {
namespace {

// The options as the tool's state holds them: the size as its field's text.
ToolState stateWith(const ConversionSettings& options) {
    // The size goes in twice, as the number and as text, and the two must agree: a Size of 160
    // gives the sizeText "160". Used for the start of a load and for a save alike.
    ToolState state;
    state.options = options;
    state.sizeText = QString::number(options.Size);
    return state;
}

QString unknownPresetText(const QString& name, const QStringList& known) {
    // With no presets at all the list after the colon would be empty, so this case has its own
    // sentence.
    if (known.isEmpty()) {
        return QStringLiteral("プリセット「%1」はありません（保存されたプリセットはありません）")
            .arg(platform::displayPath(name));
    }
    QStringList shown;
    for (const QString& one : known) {
        shown.append(platform::displayPath(one));
    }
    // Both values go into one arg() call, which fills the places in a single pass: a preset name
    // that itself contains "%2" is left as it is.
    return QStringLiteral("プリセット「%1」はありません。保存されたプリセット: %2")
        .arg(platform::displayPath(name), shown.join(QStringLiteral("、")));
}

// A name given on the command line must be text: a byte that is not UTF-8
// has no stored form and would name another preset.
std::optional<QString> invalidNameText(const std::optional<QString>& name, const char* option) {
    if (!name || isValidPresetName(*name)) {
        return std::nullopt;
    }
    return QStringLiteral("%1 の名前 %2 は UTF-8 の文字列ではありません")
        .arg(QLatin1StringView(option), platform::displayPath(*name));
}

}  // namespace

std::optional<BatchArguments> parseWithPreset(const QStringList& arguments, QString& error,
                                              platform::Registry& registry) {
    // The first pass runs on the defaults. It finds --preset wherever it stands and collects the
    // other options in `given`, to be applied again below once the preset is loaded.
    std::optional<BatchArguments> parsed = parseBatchArguments(arguments, error);
    // Returns before any preset is looked up, so --help and --version answer even beside an
    // unknown preset name.
    if (!parsed || parsed->help || parsed->version) {
        return parsed;
    }
    // Both names are checked before the registry is used; if both are invalid, the message is
    // about --preset.
    for (const auto& invalid : {invalidNameText(parsed->preset, "--preset"),
                               invalidNameText(parsed->savePreset, "--save-preset")}) {
        if (invalid) {
            error = *invalid;
            return std::nullopt;
        }
    }
    if (!parsed->preset) {
        return parsed;
    }
    // Starts from the defaults, so whatever applyPreset() does not set keeps its default value.
    ToolState state = stateWith(ConversionSettings());
    const PresetLoad load = applyPreset(registry, *parsed->preset, state);
    // "Not found" counts as an unknown name only without an error; a load that failed is reported
    // below with its own reason.
    if (!load.found && !load.error) {
        error = unknownPresetText(*parsed->preset, presetNames(registry));
        return std::nullopt;
    }
    const StateConversion preset = conversionOf(state);
    if (load.error || preset.sizeError) {
        // The load error comes first. Without one, the condition above guarantees that sizeError
        // is set, so it can be dereferenced.
        error = QStringLiteral("プリセット「%1」を読み込めません: %2")
                    .arg(platform::displayPath(*parsed->preset),
                         load.error ? *load.error : failureText(*preset.sizeError));
        return std::nullopt;
    }
    // The options given, now on top of the preset: every one of them wins.
    parsed->options = parsed->given.appliedTo(preset.settings);
    // The options now hold preset and command line together, and main() hands them to
    // storePreset(): --preset a --save-preset b stores a's options, with the given changes, as b.
    return parsed;
}

std::optional<QString> storePreset(platform::Registry& registry, const QString& name,
                                   const ConversionSettings& options) {
    // Nothing returned means the preset was stored; a failure comes back either with a reason or,
    // when the key was not opened, without one.
    const SettingsSave save = savePreset(registry, name, stateWith(options));
    if (save.error) {
        return QStringLiteral("プリセット「%1」を保存できません: %2")
            .arg(platform::displayPath(name), *save.error);
    }
    if (!save.keyOpened) {
        return QStringLiteral("プリセット「%1」を保存できません").arg(platform::displayPath(name));
    }
    return std::nullopt;
}

}  // namespace kobaru::cli
