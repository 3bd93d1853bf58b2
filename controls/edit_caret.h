// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

class QWidget;

namespace kobaru {

// A text caret drawn by its owner: a bar that exists while the owner has the
// focus and blinks at the platform's cursor flash rate. The owner paints it
// when isLit() and asks for repaints through update().
class EditCaret : public QObject {
    Q_OBJECT

  public:
    explicit EditCaret(QWidget* owner);

    // Makes a caret of the given size; it shows once placed with moveTo().
    void create(QSize size);
    void destroy();
    // Puts the caret's top-left corner at `point` (owner coordinates) and
    // shows it at once, starting a new blink period.
    void moveTo(QPoint point);

    bool exists() const { return created; }
    bool isLit() const { return created && placed && lit; }
    QRect rect() const { return area; }

  private:
    void blink();
    void restartBlinking();

    QWidget* owner;
    QTimer timer;
    QRect area;
    bool created = false;
    bool placed = false;
    bool lit = false;
};

}  // namespace kobaru
