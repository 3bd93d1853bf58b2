// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/tool_state.h"

#include "core/base/conversion_error.h"
#include "core/base/parse_integer.h"

namespace kobaru {

StateConversion conversionOf(const ToolState& state) {
    StateConversion conversion{state.options, std::nullopt};
    try {
        conversion.settings.Size = parseInteger(state.sizeText);
    } catch (const ConversionError& e) {
        conversion.sizeError = e.failure();
        return conversion;
    }
    // A percent beyond the field's range would enlarge (or leave nothing):
    // only a stored or hand-made value gets here, the fields bound theirs.
    const int percent = conversion.settings.Size;
    if (state.options.SizePos == SizeMode::smScale &&
        (percent < kMinScalePercent || percent > kMaxScalePercent)) {
        conversion.sizeError = Failure{FailureKind::ScaleOutOfRange, {}, 0, 0, state.sizeText};
    }
    return conversion;
}

}  // namespace kobaru
