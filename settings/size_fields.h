// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_settings.h"
#include "settings/tool_state.h"

#include <QString>

namespace kobaru {

// What the size fields of the windows hold under each side: pixels (8 to
// 3999) for the four sides and the box, a percent (1 to 100) under "倍率".
struct SizeRange {
    int least = kMinSize;
    int most = kMaxSize;
};
SizeRange sizeRangeOf(SizeMode side);
bool sizeIsPercent(SizeMode side);

// The bounds a size field applies when it is left: `text` brought within
// `range`. Throws ConversionError (NotAnInteger) when it holds no integer.
QString boundedSizeText(const QString& text, SizeRange range);

// The user chooses another side. Going to another kind of side (the four
// sides, the box, the percent), the text goes aside for the kind it was
// left (state.sizesAside) and the new kind's own comes back, so that a look
// at "倍率" does not turn 1920 pixels into 100; a kind not shown before
// starts from the text as it is. The text is then brought within the new
// side's range. Among the four sides the text stays as it is.
void chooseSide(ToolState& state, SizeMode side);

// `before` became `after` at once (a preset applied): when that left a kind
// of side for another, the size it was left with goes aside as choosing the
// side puts it, so that choosing that kind again finds it.
void putSizeAside(const ToolState& before, ToolState& after);

}  // namespace kobaru
