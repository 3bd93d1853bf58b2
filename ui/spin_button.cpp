// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/spin_button.h"

#include <QToolButton>

namespace kobaru {
namespace {

// Builds the two arrow buttons, which repeat while held, and passes their clicks on as the
// widget's own signals, so that a form can connect to the pair without touching the buttons.
QToolButton* arrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setIconSize(QSize(7, 7));
    return button;
}

}  // namespace

TSpinButton::TSpinButton(QWidget* parent)
    : QWidget(parent), up(arrowButton(Qt::UpArrow, this)), down(arrowButton(Qt::DownArrow, this)) {
    setFocusPolicy(Qt::NoFocus);
    connect(up, &QToolButton::clicked, this, &TSpinButton::OnUpClick);
    connect(down, &QToolButton::clicked, this, &TSpinButton::OnDownClick);
}

void TSpinButton::resizeEvent(QResizeEvent*) {
    // The lower button takes the remainder, so an odd height leaves no gap: 15 pixels give 7 above
    // and 8 below.
    const int upper = height() / 2;
    up->setGeometry(0, 0, width(), upper);
    down->setGeometry(0, upper, width(), height() - upper);
}

}  // namespace kobaru
