// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSlider>

namespace kobaru {

class TrackBarStyle;

// The platform's track bar (a QSlider: horizontal, ticks below, range 0 to
// 10, page size 2 by default) that also reports the release of a mouse
// button and the wheel, and can mark a selection range in its channel.
//
// Events, in the order a user sees them:
// - OnChange(): at least once for every position the user moves the thumb
//   to (drag, click on the channel, keys, wheel), and when the program sets
//   Position to a different value (clamped to Min..Max); setting the current
//   value fires nothing.
// - OnMouseUp(): once per release of a mouse button, after the position has
//   reached its final value for that gesture.
// - OnKeyDown()/OnKeyUp(): every key pressed/released while focused; a held
//   key repeats OnKeyDown but is released (OnKeyUp) once.
// - OnMouseWheel(), then OnMouseWheelDown()/OnMouseWheelUp() unless the
//   first set *Handled; the slider itself scrolls unless one of them did.
//   Only while the bar has the focus: without it, the bar neither moves nor
//   fires, and the turn goes to its parent.
class TMyTrackBar : public QSlider {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(int PageSize READ PageSize WRITE SetPageSize)
    Q_PROPERTY(int Frequency READ Frequency WRITE SetFrequency)
    Q_PROPERTY(int ThumbLength READ ThumbLength WRITE SetThumbLength)
    Q_PROPERTY(int SelStart READ SelStart WRITE SetSelStart)
    Q_PROPERTY(int SelEnd READ SelEnd WRITE SetSelEnd)

  public:
    explicit TMyTrackBar(QWidget* parent = nullptr);
    ~TMyTrackBar() override;

    int Min() const { return minimum(); }
    void SetMin(int value) { setMinimum(value); }
    int Max() const { return maximum(); }
    void SetMax(int value) { setMaximum(value); }
    int Position() const { return value(); }
    void SetPosition(int value) { setValue(value); }
    int PageSize() const { return pageStep(); }
    void SetPageSize(int value) { setPageStep(value); }
    // Distance between tick marks.
    int Frequency() const { return tickInterval(); }
    void SetFrequency(int value) { setTickInterval(value); }
    // The thumb's size across the channel, in pixels, where the style lets
    // it be set.
    int ThumbLength() const;
    void SetThumbLength(int pixels);
    // A range of positions marked in the channel; none while SelEnd <= SelStart.
    int SelStart() const { return selStart; }
    void SetSelStart(int value);
    int SelEnd() const { return selEnd; }
    void SetSelEnd(int value);

  signals:
    void OnChange();
    void OnKeyDown(int key, Qt::KeyboardModifiers shift);
    void OnKeyUp(int key, Qt::KeyboardModifiers shift);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void OnMouseWheel(Qt::KeyboardModifiers shift, int wheelDelta, QPoint mousePos, bool* handled);
    void OnMouseWheelDown(Qt::KeyboardModifiers shift, QPoint mousePos, bool* handled);
    void OnMouseWheelUp(Qt::KeyboardModifiers shift, QPoint mousePos, bool* handled);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void paintSelection(QPainter& painter, const QStyleOptionSlider& option);
    int thumbCentre(QStyleOptionSlider option, int value) const;

    TrackBarStyle* thumbStyle = nullptr;
    int selStart = 0;
    int selEnd = 0;
};

}  // namespace kobaru
