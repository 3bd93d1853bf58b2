// SPDX-License-Identifier: GPL-3.0-or-later
// Painting of the numeric field: the border, the highlighted block of a
// selection, the marks and the number, and the caret.
#include "controls/edit_caret.h"
#include "controls/sa_num_edit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kobaru {
namespace {

// The system's grey text on Windows, which reads on the white field.
const QColor kGrayText(0x80, 0x80, 0x80);

}  // namespace

void TSaNumEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    // The background is Color whether the field is enabled or not (the
    // palette's disabled colours would paint it grey).
    const QColor background = color.isValid() ? color : pal.color(QPalette::Active, QPalette::Base);
    painter.fillRect(rect(), background);

    if (borderStyle == bsSingle && ctl3D) {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = rect();
        frame.lineWidth = frameWidth();
        frame.state |= QStyle::State_Sunken;
        if (ReadOnly()) {
            frame.state |= QStyle::State_ReadOnly;
        }
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
    } else if (borderStyle == bsSingle) {
        painter.setPen(pal.color(QPalette::Shadow));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    const QRect client = ClientRect();
    painter.setClipRect(client);
    painter.translate(client.topLeft());

    // A selection is one highlighted block over marks and number; disabled,
    // the field shows no highlight at all.
    QColor fill = background;
    QColor text = pal.color(QPalette::Active, QPalette::Text);
    if (!isEnabled()) {
        text = disabledColor.isValid() ? disabledColor : kGrayText;
    } else if (HasSelection()) {
        fill = pal.color(QPalette::Highlight);
        text = pal.color(QPalette::HighlightedText);
    }

    const NumEditGeometry g = contentLayout();
    paintedBody = g.body;
    QRect block = g.body;
    if (!LeftMark().isEmpty()) {
        block.setLeft(g.leftMark.left());
    }
    if (!RightMark().isEmpty()) {
        block.setRight(g.rightMark.x() + g.rightMark.width() - 1);
    }
    painter.fillRect(block, fill);

    painter.setPen(text);
    painter.setFont(font());
    const int ascent = QFontMetrics(font()).ascent();
    const auto draw = [&](const QRect& place, const QString& s) {
        painter.drawText(QPoint(place.x(), place.y() + ascent), s);
    };
    const QString body = model.Body();
    if (!body.isEmpty()) {
        if (!LeftMark().isEmpty()) {
            draw(g.leftMark, LeftMark());
        }
        draw(g.body, body);
        if (!RightMark().isEmpty()) {
            draw(g.rightMark, RightMark());
        }
    }

    if (caret->isLit()) {
        painter.fillRect(caret->rect().translated(-client.topLeft()), text);
    }
}

}  // namespace kobaru
