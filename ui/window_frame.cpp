// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_frame.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace kobaru {

void useFixedFrame(QWidget* window, Qt::WindowType kind) {
    window->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
}

void moveFrameTo(QWidget* window, const QPoint& place) {
    QWindow* handle = window->windowHandle();
    if (handle != nullptr && handle->isVisible()) {
        window->move(place);
        return;
    }
    // Before the window manager has framed a window, X11 knows no frame, and
    // Qt then places the client area at the point instead of the frame when
    // the window changes size on its way to the screen, or when its native
    // window exists already. The frame would land a title bar above the
    // point, and a remembered position would creep up by one frame at every
    // start. So give the window the size showing would give it, and while its
    // frame is unknown ask the native window for the frame position.
    if (!window->testAttribute(Qt::WA_Resized)) {
        window->adjustSize();
    }
    window->move(place);
    const bool frameUnknown = window->frameGeometry() == window->geometry();
    if (frameUnknown && handle != nullptr && handle->handle() != nullptr) {
        handle->setFramePosition(place);
    }
}

void bringOntoScreen(QWidget* window) {
    const QRect frame(window->pos(), window->frameGeometry().size());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(frame)) {
            return;
        }
    }
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        moveFrameTo(window, primary->availableGeometry().topLeft());
    }
}

}  // namespace kobaru
