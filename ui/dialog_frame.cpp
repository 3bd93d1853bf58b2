// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialog_frame.h"

#include "ui/window_frame.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace kobaru {
namespace {

// A window and the windows that own it, up to the one no window owns.
QList<const QWidget*> ownerChain(const QWidget* window) {
    QList<const QWidget*> chain;
    for (const QWidget* w = window; w != nullptr;
         w = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr) {
        chain.append(w);
    }
    return chain;
}

// Whether a dialog modal to its owner blocks `window`: a window of the same
// owner chain that the dialog does not own itself.
bool blocks(const QWidget* modal, const QWidget* window) {
    const QList<const QWidget*> windowChain = ownerChain(window);
    if (windowChain.contains(modal)) {
        return false;
    }
    const QList<const QWidget*> modalChain = ownerChain(modal);
    return std::any_of(windowChain.begin(), windowChain.end(),
                       [&](const QWidget* w) { return modalChain.contains(w); });
}

// When a window that a dialog modal to its owner blocks gets the focus (the
// user clicks it, or the platform activates it just after the dialog
// appeared), this Qt may leave the focus there, and that window drops every
// key. The dialog takes the focus back, as the Windows dialog manager does.
void keepFocusOnModalDialogs() {
    static bool connected = false;
    if (connected) {
        return;
    }
    connected = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* now) {
        QWidget* modal = QApplication::activeModalWidget();
        if (now == nullptr || modal == nullptr || modal->windowModality() != Qt::WindowModal) {
            return;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->windowHandle() == now && blocks(modal, window)) {
                modal->activateWindow();
                return;
            }
        }
    });
}

}  // namespace

void setUpFixedDialog(QDialog* dialog, QSize client, const QFont& font) {
    useFixedFrame(dialog);
    dialog->setFont(font);
    dialog->setFixedSize(client);
    makeModalToOwner(dialog);
}

void makeModalToOwner(QDialog* dialog) {
    dialog->setWindowModality(dialog->parentWidget() != nullptr ? Qt::WindowModal
                                                                : Qt::ApplicationModal);
    keepFocusOnModalDialogs();
}

namespace {

QPushButton* bitButton(QWidget* parent, const QString& caption, QRect geometry,
                       QStyle::StandardPixmap glyph) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setIcon(button->style()->standardIcon(glyph));
    return button;
}

}  // namespace

QPushButton* okButton(QWidget* parent, const QString& caption, QRect geometry) {
    QPushButton* button = bitButton(parent, caption, geometry, QStyle::SP_DialogOkButton);
    button->setDefault(true);
    return button;
}

QPushButton* cancelButton(QDialog* dialog, QWidget* parent, const QString& caption,
                          QRect geometry) {
    QPushButton* button = bitButton(parent, caption, geometry, QStyle::SP_DialogCancelButton);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    return button;
}

}  // namespace kobaru
