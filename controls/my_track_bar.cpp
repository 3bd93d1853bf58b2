// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/my_track_bar.h"

#include "controls/assign_changed.h"
#include "controls/track_bar_style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>

namespace kobaru {

namespace {

// Extends a QSlider with a selection band, with key, mouse and wheel signals, and with a thumb of
// settable length. The thumb length lives in a style object that the constructor installs; the
// band asks the widget's style for its geometry, so its ends meet the thumb's centre. Painting is
// left to QSlider until selEnd exceeds selStart; from then on the parts are drawn one by one. The
// input handlers emit their signals around the base class's handling, and a receiver of a wheel
// signal can take the turn over.
constexpr int kDefaultMax = 10;
constexpr int kDefaultPageSize = 2;
constexpr int kDefaultThumbLength = 20;

}  // namespace

TMyTrackBar::TMyTrackBar(QWidget* parent)
    : QSlider(Qt::Horizontal, parent), thumbStyle(new TrackBarStyle) {
    // setStyle() does not take ownership, so the style is made a child of the bar and is deleted
    // with it.
    thumbStyle->setParent(this);
    thumbStyle->setThumbLength(kDefaultThumbLength);
    setStyle(thumbStyle);
    setRange(0, kDefaultMax);
    setPageStep(kDefaultPageSize);
    setTickInterval(1);
    setTickPosition(QSlider::TicksBelow);
    connect(this, &QSlider::valueChanged, this, &TMyTrackBar::OnChange);
}

TMyTrackBar::~TMyTrackBar() = default;

int TMyTrackBar::ThumbLength() const {
    return thumbStyle->thumbLength();
}

void TMyTrackBar::SetThumbLength(int pixels) {
    // Zero, negative and unchanged lengths are ignored. A real change can alter the size hint, so
    // layouts are told as well.
    if (pixels > 0 && pixels != thumbStyle->thumbLength()) {
        thumbStyle->setThumbLength(pixels);
        updateGeometry();
        update();
    }
}

void TMyTrackBar::SetSelStart(int value) {
    if (assignChanged(selStart, value)) {
        update();
    }
}

void TMyTrackBar::SetSelEnd(int value) {
    if (assignChanged(selEnd, value)) {
        update();
    }
}

void TMyTrackBar::paintEvent(QPaintEvent* event) {
    if (selEnd <= selStart) {
        QSlider::paintEvent(event);
        return;
    }
    // With a selection range the channel shows the range instead of the
    // filled part before the thumb: groove first, then range, then thumb.
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    QStyleOptionSlider groove = option;
    groove.subControls = QStyle::SC_SliderGroove;
    // The groove is drawn as if the thumb stood at its starting end, which leaves no filled part.
    // With upsideDown that end is the maximum.
    groove.sliderPosition = groove.upsideDown ? maximum() : minimum();
    groove.sliderValue = groove.sliderPosition;
    style()->drawComplexControl(QStyle::CC_Slider, &groove, &painter, this);
    paintSelection(painter, option);
    option.subControls = QStyle::SC_SliderHandle;
    if (tickPosition() != QSlider::NoTicks) {
        option.subControls |= QStyle::SC_SliderTickmarks;
    }
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

// Asks the style where the thumb would be if it stood at `value`. The option is a copy, so the
// caller's position stays as it was.
int TMyTrackBar::thumbCentre(QStyleOptionSlider option, int value) const {
    option.sliderPosition = value;
    const QRect thumb =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    return orientation() == Qt::Horizontal ? thumb.center().x() : thumb.center().y();
}

void TMyTrackBar::paintSelection(QPainter& painter, const QStyleOptionSlider& option) {
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    // Ends outside the slider's range are clamped: with range 0 to 10, a selection from -5 to 4 is
    // drawn from 0 to 4.
    const int from = thumbCentre(option, std::max(selStart, minimum()));
    const int to = thumbCentre(option, std::min(selEnd, maximum()));
    // An inverted or vertical slider can have the larger value at the smaller coordinate, so the
    // corners are put in order first.
    const QRect band = orientation() == Qt::Horizontal
                           ? QRect(QPoint(std::min(from, to), groove.top() + 2),
                                   QPoint(std::max(from, to), groove.bottom() - 2))
                           : QRect(QPoint(groove.left() + 2, std::min(from, to)),
                                   QPoint(groove.right() - 2, std::max(from, to)));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Highlight));
    painter.drawRoundedRect(band, 1.5, 1.5);
    painter.restore();
}

void TMyTrackBar::keyPressEvent(QKeyEvent* event) {
    // Emitted before the slider acts, so a directly connected receiver still sees the old
    // position.
    emit OnKeyDown(event->key(), event->modifiers() & ~Qt::KeypadModifier);
    QSlider::keyPressEvent(event);
}

void TMyTrackBar::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        emit OnKeyUp(event->key(), event->modifiers() & ~Qt::KeypadModifier);
    }
    QSlider::keyReleaseEvent(event);
}

void TMyTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    // The slider settles its final position first.
    QSlider::mouseReleaseEvent(event);
    emit OnMouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

void TMyTrackBar::wheelEvent(QWheelEvent* event) {
    // The wheel works the focused control: a bar that merely lies under the
    // pointer leaves the turn to the window beneath.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    // A turn with no vertical part is measured by its horizontal part.
    const int delta =
        event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    // Receivers answer through a pointer to this local, so they must be connected directly.
    bool handled = false;
    emit OnMouseWheel(event->modifiers(), delta, pos, &handled);
    if (!handled && delta < 0) {
        emit OnMouseWheelDown(event->modifiers(), pos, &handled);
    } else if (!handled && delta > 0) {
        emit OnMouseWheelUp(event->modifiers(), pos, &handled);
    }
    if (handled) {
        event->accept();
    } else {
        QSlider::wheelEvent(event);
    }
}

}  // namespace kobaru
