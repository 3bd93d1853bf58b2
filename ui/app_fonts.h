// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace kobaru {

// The windows are laid out for the Japanese Windows fonts. Where those are
// missing, metric-compatible ones stand in (IPA fonts), then any Japanese
// font; call once before any window is made.
void installFontSubstitutes();

// "ＭＳ ゴシック", "ＭＳ Ｐゴシック" and "MS UI Gothic" at a size in pixels.
QFont msGothic(int pixels, bool bold = false);
QFont msPGothic(int pixels, bool bold = false);
QFont msUiGothic(int pixels, bool bold = false);

}  // namespace kobaru
