// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/size_fields.h"

#include "core/conversion_error.h"
#include "core/parse_integer.h"

#include <utility>

namespace kobaru {

// Bounds a size text to the unit of its side and moves it between pixels and percent. On a change
// of unit, chooseSide swaps the shown text with the caller's remembered one before bounding it.
bool sizeIsPercent(SizeMode side) {
    return side == SizeMode::smScale;
}

SizeRange sizeRangeOf(SizeMode side) {
    return sizeIsPercent(side) ? SizeRange{kMinScalePercent, kMaxScalePercent}
                               : SizeRange{kMinSize, kMaxSize};
}

QString boundedSizeText(const QString& text, SizeRange range) {
    const int value = parseInteger(text);
    if (value < range.least) {
        return QString::number(range.least);
    }
    if (value > range.most) {
        return QString::number(range.most);
    }
    return text;
}

void chooseSide(ToolState& state, SizeMode side, QString& otherUnitText) {
    const bool crossing = sizeIsPercent(state.options.SizePos) != sizeIsPercent(side);
    state.options.SizePos = side;
    if (!crossing) {
        return;
    }
    std::swap(state.sizeText, otherUnitText);
    // The other unit has no remembered text yet, so the old one carries over: "1920" pixels is
    // bounded to "100" percent, while otherUnitText keeps "1920" for the way back.
    if (state.sizeText.isEmpty()) {
        state.sizeText = otherUnitText;
    }
    try {
        state.sizeText = boundedSizeText(state.sizeText, sizeRangeOf(side));
    } catch (const ConversionError&) {
        // Not a number: the field shows it, and the run reports it.
    }
}

}  // namespace kobaru
