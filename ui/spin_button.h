// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QToolButton;

namespace kobaru {

// A pair of small arrow buttons, up over down, that step a value. Neither
// takes the focus, so clicking them leaves it where it was; held down they
// repeat.
class TSpinButton : public QWidget {
    Q_OBJECT

  public:
    explicit TSpinButton(QWidget* parent = nullptr);

    QToolButton* upButton() const { return up; }
    QToolButton* downButton() const { return down; }

  signals:
    void OnUpClick();
    void OnDownClick();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* up;
    QToolButton* down;
};

}  // namespace kobaru
