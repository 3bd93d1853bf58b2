// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/animate_open.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QRegion>
#include <QVariantAnimation>
#include <QWidget>

namespace qbuninst {
namespace {

// Grows a mask over the window from its centre while a local event loop runs, so the call returns
// only once the animation has ended.
constexpr int kDurationMs = 200;

}  // namespace

void AnimateOpen(QWidget& window) {
    // Only X11 shows a shaped window growing; on other platforms (and
    // offscreen) the window simply appears.
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return;
    }
    const QRect full = window.rect();
    auto visiblePart = [&window, full](qreal fraction) {
        // Half of a 400-pixel width gives 200; at fraction 0 the minimum of 1 keeps the rectangle
        // from being empty.
        QRect part(0, 0, qMax(1, qRound(full.width() * fraction)),
                   qMax(1, qRound(full.height() * fraction)));
        part.moveCenter(full.center());
        window.setMask(QRegion(part));
    };
    // Set before show(), or the full window would flash up first.
    visiblePart(0);
    window.show();
    window.raise();
    window.activateWindow();

    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    animation.setDuration(kDurationMs);
    QObject::connect(&animation, &QVariantAnimation::valueChanged,
                     [&visiblePart](const QVariant& value) { visiblePart(value.toReal()); });
    // The animation and its callback use locals of this function, so it has to wait here until
    // they are finished.
    QEventLoop loop;
    QObject::connect(&animation, &QVariantAnimation::finished, &loop, &QEventLoop::quit);
    animation.start();
    loop.exec();
    window.clearMask();
}

}  // namespace qbuninst
