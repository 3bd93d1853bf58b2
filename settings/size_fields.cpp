// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/size_fields.h"

#include "core/base/conversion_error.h"
#include "core/base/parse_integer.h"

namespace kobaru {

// Keeps a size text aside for each kind of side, so that switching kinds does not lose a number.
// Both functions that change a state find their slots through asideFor and compare them by
// address, so sides sharing a slot count as one kind.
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

namespace {

QString& asideFor(SizesAside& aside, SizeMode side) {
    switch (side) {
        case SizeMode::smFitBox:
            return aside.box;
        case SizeMode::smScale:
            return aside.percent;
        default:
            return aside.pixels;
    }
}

}  // namespace

void chooseSide(ToolState& state, SizeMode side) {
    // Looked up before SizePos is overwritten, while the side being left is still known.
    QString& left = asideFor(state.sizesAside, state.options.SizePos);
    QString& found = asideFor(state.sizesAside, side);
    state.options.SizePos = side;
    if (&left == &found) {
        return;
    }
    left = state.sizeText;
    // An empty slot lets the current text carry over: 1920 pixels, first switched to percent, is
    // bounded to 100 below while 1920 waits in the pixel slot.
    if (!found.isEmpty()) {
        state.sizeText = found;
    }
    try {
        state.sizeText = boundedSizeText(state.sizeText, sizeRangeOf(side));
    } catch (const ConversionError&) {
        // Not a number: the field shows it, and the run reports it.
    }
}

void putSizeAside(const ToolState& before, ToolState& after) {
    QString& left = asideFor(after.sizesAside, before.options.SizePos);
    if (&left != &asideFor(after.sizesAside, after.options.SizePos)) {
        // Only the slot changes; the size text `after` came with stays.
        left = before.sizeText;
    }
}

}  // namespace kobaru
