// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/tool_state.h"

#include "core/conversion_error.h"
#include "core/parse_integer.h"

namespace kobaru {

StateConversion conversionOf(const ToolState& state) {
    StateConversion conversion{state.options, std::nullopt};
    try {
        conversion.settings.Size = parseInteger(state.sizeText);
    } catch (const ConversionError& e) {
        conversion.sizeError = e.failure();
    }
    return conversion;
}

}  // namespace kobaru
