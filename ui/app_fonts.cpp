// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app_fonts.h"

#include <QStringList>

namespace kobaru {
namespace {

// Makes the fonts that the fixed window layouts expect and names substitutes for systems without
// them. The same three names serve as the key of each substitution and as the family in pixelFont;
// Qt finds the substitutes by that name, so the two must stay identical.
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kUiGothic = QStringLiteral("MS UI Gothic");

// The size is in pixels and not in points, so the text does not grow with the screen's DPI and
// keeps fitting layouts given in pixels.
QFont pixelFont(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

void installFontSubstitutes() {
    // Last choices, added behind each list below; earlier names are preferred.
    const QStringList japanese = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL Gothic"),
                                  QStringLiteral("TakaoGothic")};
    QFont::insertSubstitutions(
        kGothic, QStringList{QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")} + japanese);
    QFont::insertSubstitutions(
        kPGothic,
        QStringList{QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")} + japanese);
    QFont::insertSubstitutions(
        kUiGothic,
        QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")} + japanese);
}

QFont msGothic(int pixels, bool bold) {
    return pixelFont(kGothic, pixels, bold);
}

QFont msPGothic(int pixels, bool bold) {
    return pixelFont(kPGothic, pixels, bold);
}

QFont msUiGothic(int pixels, bool bold) {
    return pixelFont(kUiGothic, pixels, bold);
}

}  // namespace kobaru
