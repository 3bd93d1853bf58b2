// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>

namespace qbuninst {

// The measures that turn dialog units into pixels for one font: a
// horizontal unit is a quarter of the font's average letter width, a
// vertical unit an eighth of its height.
struct DialogBaseUnits {
    int width = 0;
    int height = 0;

    static DialogBaseUnits forFont(const QFont& font);

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    QRect toPixels(int x, int y, int w, int h) const;
};

// "ＭＳ Ｐゴシック" 9 pt, or the metric-compatible IPA P Gothic, or the
// system's choice for Japanese text.
QFont dialogFont();

}  // namespace qbuninst
