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
// not follow the desktop's text scaling.
void setUpFixedDialog(QDialog* dialog, QSize client, const QFont& font);

// The two kinds of bitmap buttons the dialogs use. The OK kind is the
// dialog's default button (Enter); its click handler ends the dialog with
// accept(). The cancel kind ends the dialog with the result cancel when
// clicked (Esc does the same).
QPushButton* okButton(QWidget* parent, const QString& caption, QRect geometry);
QPushButton* cancelButton(QDialog* dialog, QWidget* parent, const QString& caption, QRect geometry);

}  // namespace kobaru
