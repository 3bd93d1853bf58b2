// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialog_placement.h"

#include "ui/window_frame.h"

#include <QScreen>
#include <QWidget>

namespace kobaru {

QPoint centredOver(const QRect& owner, const QSize& size) {
    // An owner at x 100, 800 wide, puts a window 300 wide at 100 + 500 / 2 = 350. A window 900
    // wide starts left of the owner, at 50.
    return {owner.left() + (owner.width() - size.width()) / 2,
            owner.top() + (owner.height() - size.height()) / 2};
}

QPoint centredOverOnScreen(const QRect& owner, const QSize& size, const QRect& screen) {
    QPoint place = centredOver(owner, size);
    // QRect::right() is the last column inside the rectangle, hence the + 1. On a screen 1920 wide
    // from 0, a window 300 wide at 1700 moves to 1620.
    if (place.x() + size.width() > screen.right() + 1) {
        place.setX(screen.right() + 1 - size.width());
    }
    if (place.y() + size.height() > screen.bottom() + 1) {
        place.setY(screen.bottom() + 1 - size.height());
    }
    if (place.y() < screen.top()) {
        place.setY(screen.top());
    }
    if (place.x() < screen.left()) {
        place.setX(screen.left());
    }
    return place;
}

void placeCentredOver(QWidget* window, const QWidget* owner, bool keepOnScreen) {
    if (owner == nullptr) {
        return;
    }
    QSize size = window->frameGeometry().size();
    // An owner of 800 x 600 framed to 816 x 639 adds 16 x 39.
    if (window->frameGeometry() == window->geometry()) {
        // Not framed yet, so its frame is unknown: the same window manager
        // frames the owner, so take the owner's.
        size += owner->frameGeometry().size() - owner->geometry().size();
    }
    const QScreen* screen = owner->screen();
    if (keepOnScreen && screen != nullptr) {
        // The whole screen is the limit, not its available area, so the window may reach under a
        // desktop panel.
        moveFrameTo(window, centredOverOnScreen(owner->frameGeometry(), size, screen->geometry()));
    } else {
        moveFrameTo(window, centredOver(owner->frameGeometry(), size));
    }
}

}  // namespace kobaru
