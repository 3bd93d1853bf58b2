// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

namespace kobaru {

// The picture preview beside a file dialog's list: the selected JPEG file
// fitted into a square, with its width and height under it. Anything that
// is not a readable JPEG file shows an empty square.
class PicturePreviewPane : public QWidget {
    Q_OBJECT

  public:
    explicit PicturePreviewPane(QWidget* parent = nullptr);

    void showFile(const QString& path);

    QLabel* picture() const { return pictureLabel; }
    QLabel* caption() const { return captionLabel; }

  private:
    void clear();

    QLabel* pictureLabel;
    QLabel* captionLabel;
};

}  // namespace kobaru
