// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/title_box.h"

#include <QPainter>

#include <algorithm>

namespace kobaru {
namespace {

// Stores each text with a font already narrowed to its width limit, then redraws the bevel and the
// whole list at every paint. Texts are only appended, and later ones are drawn over earlier ones.
constexpr int kBevelWidth = 4;
const QColor kSilver(0xC0, 0xC0, 0xC0);

}  // namespace

TitleBox::TitleBox(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kSilver);
    setPalette(palette);
}

void TitleBox::addShadowedText(const QString& text, const QFont& font, QPoint white, QPoint shadow,
                               int maxWidth) {
    QFont fitted = font;
    const int width = QFontMetrics(font).horizontalAdvance(text);
    if (maxWidth > 0 && width > maxWidth) {
        // The stretch is a percentage: a text 300 pixels wide with 200 allowed gets 100 * 200 /
        // 300 = 66. It stops at 50, so a text more than twice too wide still runs over.
        fitted.setStretch(std::max(50, 100 * maxWidth / width));
    }
    texts.push_back({text, fitted, white, shadow});
    update();
}

void TitleBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A lowered bevel: dark on the top and left, light on the bottom and right.
    const QRect r = rect();
    for (int i = 0; i < kBevelWidth; ++i) {
        const QRect ring = r.adjusted(i, i, -i - 1, -i - 1);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawLine(ring.topLeft(), ring.topRight());
        painter.drawLine(ring.topLeft(), ring.bottomLeft());
        // Drawn second, so white takes the two corners where dark and light lines meet.
        painter.setPen(Qt::white);
        painter.drawLine(ring.bottomLeft(), ring.bottomRight());
        painter.drawLine(ring.topRight(), ring.bottomRight());
    }
    for (const ShadowedText& t : texts) {
        painter.setFont(t.font);
        const QFontMetrics metrics(t.font);
        // drawText takes a baseline, so the ascent is added to the stored top-left corner.
        const QPoint baseline(0, metrics.ascent());
        painter.setPen(Qt::black);
        painter.drawText(t.white + t.shadow + baseline, t.text);
        painter.setPen(Qt::white);
        painter.drawText(t.white + baseline, t.text);
    }
}

}  // namespace kobaru
