// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/dialog_units.h"

#include <QFontMetrics>
#include <QStringList>

#include <cmath>

namespace qbuninst {
namespace {

// Scales a layout given in dialog units to pixels. forFont measures a font once into width and
// height, the toPixels functions scale by these, and dialogFont supplies a font to measure. The
// division here is done in floating point, so the fraction lasts until lround, which rounds halves
// away from zero: 7 units at width 6 are 10.5 and become 11.
int mulDiv(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

DialogBaseUnits DialogBaseUnits::forFont(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average over the 52 letters, rounded to the nearest pixel.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halving after adding 1 rounds a half up: 338 pixels of letters give 13, then 14 / 2 = 7 for
    // an average of 6.5.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

int DialogBaseUnits::toPixelsX(int units) const {
    return mulDiv(units, width, 4);
}

int DialogBaseUnits::toPixelsY(int units) const {
    return mulDiv(units, height, 8);
}

QRect DialogBaseUnits::toPixels(int x, int y, int w, int h) const {
    return {toPixelsX(x), toPixelsY(y), toPixelsX(w), toPixelsY(h)};
}

QFont dialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPointSize(9);
    return font;
}

}  // namespace qbuninst
