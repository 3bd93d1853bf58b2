// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/window_buttons.h"

#include <QApplication>
#include <QPushButton>

namespace kobaru {
namespace {

// Finds the push button that a key press stands for in a window. markCancelButton records the Esc
// button as a dynamic property on the button itself, and buttonForKey reads it back while
// searching the window's children. Whichever button is chosen passes through usable, which turns a
// hidden or disabled one into null.
const char* const kCancelButton = "kobaruCancelButton";

QPushButton* usable(QPushButton* button) {
    return button != nullptr && button->isVisible() && button->isEnabled() ? button : nullptr;
}

}  // namespace

void markCancelButton(QPushButton* button) {
    button->setProperty(kCancelButton, true);
}

QPushButton* buttonForKey(const QWidget* window, int key) {
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    if (key == Qt::Key_Escape) {
        for (QPushButton* button : buttons) {
            if (button->property(kCancelButton).toBool()) {
                return usable(button);
            }
        }
        return nullptr;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return nullptr;
    }
    // The focused push button stands in for the default one while it has
    // the focus.
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    // focusWidget covers the whole application, so a button focused in another window must be
    // ruled out. As window() gives the top-level widget, the caller has to pass one.
    if (focused != nullptr && focused->window() == window) {
        return usable(focused);
    }
    for (QPushButton* button : buttons) {
        if (button->isDefault()) {
            return usable(button);
        }
    }
    return nullptr;
}

}  // namespace kobaru
