// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QDialog;
class QFont;
class QPushButton;
class QWidget;

namespace kobaru {

// A dialog of fixed client size with a caption bar, the system menu and the
// close box only (no minimise or maximise box), in its own font that does
// not follow the desktop's text scaling. Shown modally, it is modal to its
// owner (below).
void setUpFixedDialog(QDialog* dialog, QSize client, const QFont& font);

// Makes a dialog, when shown modally, block its owner (its parent window)
// and the windows that own that one, and nothing else: the help window,
// which no window owns, stays usable while a question waits for its
// answer. A dialog without an owner blocks every window of the program.
void makeModalToOwner(QDialog* dialog);

// The two kinds of bitmap buttons the dialogs use. The OK kind is the
// dialog's default button (Enter); its click handler ends the dialog with
// accept(). The cancel kind ends the dialog with the result cancel when
// clicked (Esc does the same).
QPushButton* okButton(QWidget* parent, const QString& caption, QRect geometry);
QPushButton* cancelButton(QDialog* dialog, QWidget* parent, const QString& caption, QRect geometry);

}  // namespace kobaru
