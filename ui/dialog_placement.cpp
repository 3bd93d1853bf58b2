#include "ui/dialog_placement.h"

namespace kobaru {

QPoint centredOver(const QRect& owner, const QSize& size) {
    return {owner.left() + (owner.width() - size.width()) / 2,
            owner.top() + (owner.height() - size.height()) / 2};
}

QPoint centredOverOnScreen(const QRect& owner, const QSize& size, const QRect& screen) {
    QPoint place = centredOver(owner, size);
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

}  // namespace kobaru

#include <QScreen>
#include <QWidget>

namespace kobaru {

void placeCentredOver(QWidget* window, const QWidget* owner, bool keepOnScreen) {
    if (owner == nullptr) {
        return;
    }
    const QSize size = window->frameGeometry().size();
    const QScreen* screen = owner->screen();
    if (keepOnScreen && screen != nullptr) {
        window->move(centredOverOnScreen(owner->frameGeometry(), size, screen->geometry()));
    } else {
        window->move(centredOver(owner->frameGeometry(), size));
    }
}

}  // namespace kobaru
