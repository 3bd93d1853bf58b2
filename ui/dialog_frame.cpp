#include "ui/dialog_frame.h"

#include "ui/window_frame.h"

#include <QDialog>
#include <QPushButton>
#include <QStyle>

namespace kobaru {

void setUpFixedDialog(QDialog* dialog, QSize client, const QFont& font) {
    useFixedFrame(dialog);
    dialog->setFont(font);
    dialog->setFixedSize(client);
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
