// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture_preview_pane.h"

#include "core/base/conversion_error.h"
#include "core/formats/photo_image.h"
#include "files/file_status.h"
#include "files/photo_file_names.h"
#include "ui/latest_task.h"
#include "ui/picture_image.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace kobaru {
namespace {

constexpr int kBox = 160;

struct FittedPreview {
    QImage image;
    QSize fullSize;
};

// The quickest decoding whose picture still fills the box: the file is read
// once, then (a JPEG) decoded at the smallest scale that keeps the longer
// side at least as long as the box.
FittedPreview fittedPreview(const QString& path, const StopFlag& stop) {
    PhotoImage photo;
    photo.setStopFlag(&stop);
    photo.setPerformance(DecodePerformance::BestSpeed);
    photo.setLeastSize(kBox, kBox);
    photo.loadFromFile(path);
    const QSize fullSize(photo.width(), photo.height());
    const int longer = std::max(photo.width(), photo.height());
    for (const DecodeScale scale : {DecodeScale::Eighth, DecodeScale::Quarter, DecodeScale::Half}) {
        if (longer / static_cast<int>(scale) >= kBox) {
            photo.setScale(scale);
            break;
        }
    }
    const QImage decoded = toQImage(photo.picture());
    if (decoded.width() <= kBox && decoded.height() <= kBox) {
        return {decoded, fullSize};
    }
    return {decoded.scaled(kBox, kBox, Qt::KeepAspectRatio, Qt::SmoothTransformation), fullSize};
}

}  // namespace

PicturePreviewPane::PicturePreviewPane(QWidget* parent)
    : QWidget(parent),
      pictureLabel(new QLabel(this)),
      captionLabel(new QLabel(this)),
      decoding(std::make_unique<LatestTask>()) {
    pictureLabel->setFixedSize(kBox + 4, kBox + 4);
    pictureLabel->setAlignment(Qt::AlignCenter);
    pictureLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pictureLabel->setAutoFillBackground(true);
    pictureLabel->setBackgroundRole(QPalette::Mid);
    captionLabel->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->addWidget(pictureLabel);
    layout->addWidget(captionLabel);
    layout->addStretch();
}

void PicturePreviewPane::clear() {
    pictureLabel->clear();
    captionLabel->clear();
}

PicturePreviewPane::~PicturePreviewPane() = default;

void PicturePreviewPane::showFile(const QString& path) {
    clear();
    decoding->cancel();
    if (!platform::isPhotoFileName(path) || !platform::isRegularFile(path)) {
        return;
    }
    // Decoded off the interface thread: a large HEIC or PNG takes a moment,
    // and the dialog keeps answering while it does.
    decoding->start<FittedPreview>(
        Qt::BusyCursor, [path](const StopFlag& stop) { return fittedPreview(path, stop); },
        [this](FittedPreview& preview) {
            pictureLabel->setPixmap(QPixmap::fromImage(preview.image));
            captionLabel->setText(QStringLiteral("%1 × %2")
                                      .arg(preview.fullSize.width())
                                      .arg(preview.fullSize.height()));
        },
        // Not a picture we can read: the square stays empty.
        [](const QString&) {});
}

bool PicturePreviewPane::decodingInProgress() const {
    return decoding->awaited();
}

}  // namespace kobaru
