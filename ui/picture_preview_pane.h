// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

class QLabel;

namespace kobaru {

class LatestTask;

// The picture preview beside a file dialog's list: the selected photo file
// fitted into a square, with its width and height under it, decoded off the
// interface thread. Anything that is not a readable photo shows an empty
// square.
class PicturePreviewPane : public QWidget {
    Q_OBJECT

  public:
    explicit PicturePreviewPane(QWidget* parent = nullptr);
    ~PicturePreviewPane() override;

    void showFile(const QString& path);
    // Whether a file's picture is still being decoded.
    bool decodingInProgress() const;

    QLabel* picture() const { return pictureLabel; }
    QLabel* caption() const { return captionLabel; }

  private:
    void clear();

    QLabel* pictureLabel;
    QLabel* captionLabel;
    std::unique_ptr<LatestTask> decoding;
};

}  // namespace kobaru
