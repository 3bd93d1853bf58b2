// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/edit_caret.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>

namespace kobaru {

// Keeps the state of a blinking bar and asks the owner to repaint the area it covers. A timer
// flips the lit state. create() must come before moveTo(), which places the bar and restarts the
// blinking.
EditCaret::EditCaret(QWidget* owner) : QObject(owner), owner(owner) {
    connect(&timer, &QTimer::timeout, this, &EditCaret::blink);
}

void EditCaret::create(QSize size) {
    owner->update(area);
    area.setSize(size);
    created = true;
    placed = false;
    lit = false;
    timer.stop();
}

void EditCaret::destroy() {
    timer.stop();
    if (created) {
        owner->update(area);
    }
    created = false;
    placed = false;
    lit = false;
}

void EditCaret::moveTo(QPoint point) {
    if (!created) {
        return;
    }
    // The old area has to be repainted before the rectangle moves, or a lit bar would stay behind
    // there.
    owner->update(area);
    area.moveTopLeft(point);
    placed = true;
    lit = true;
    owner->update(area);
    restartBlinking();
}

void EditCaret::blink() {
    lit = !lit;
    owner->update(area);
}

void EditCaret::restartBlinking() {
    // The flash time is a whole on-off period; 0 or less means a steady caret.
    const int period = QGuiApplication::styleHints()->cursorFlashTime();
    if (period > 0) {
        timer.start(period / 2);
    } else {
        timer.stop();
    }
}

}  // namespace kobaru
