// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture_preview_pane.h"

#include "core/conversion_error.h"
#include "core/photo_image.h"
#include "files/file_status.h"
#include "files/photo_file_names.h"
#include "ui/picture_image.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace kobaru {
namespace {

constexpr int kBox = 160;

// The quickest decoding whose picture still fills the box: the file is read
// once, then decoded at the smallest scale that keeps the longer side at
// least as long as the box.
QImage fittedPreview(const QString& path, QSize& fullSize) {
    PhotoImage jpeg;
    jpeg.setPerformance(JpegPerformance::BestSpeed);
    jpeg.loadFromFile(path);
    fullSize = {jpeg.width(), jpeg.height()};
    const int longer = std::max(jpeg.width(), jpeg.height());
    for (const JpegScale scale : {JpegScale::Eighth, JpegScale::Quarter, JpegScale::Half}) {
        if (longer / static_cast<int>(scale) >= kBox) {
            jpeg.setScale(scale);
            break;
        }
    }
    const QImage decoded = toQImage(jpeg.picture());
    if (decoded.width() <= kBox && decoded.height() <= kBox) {
        return decoded;
    }
    return decoded.scaled(kBox, kBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

PicturePreviewPane::PicturePreviewPane(QWidget* parent)
    : QWidget(parent), pictureLabel(new QLabel(this)), captionLabel(new QLabel(this)) {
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

void PicturePreviewPane::showFile(const QString& path) {
    clear();
    if (!platform::isPhotoFileName(path) || !platform::isRegularFile(path)) {
        return;
    }
    try {
        QSize size;
        pictureLabel->setPixmap(QPixmap::fromImage(fittedPreview(path, size)));
        captionLabel->setText(QStringLiteral("%1 × %2").arg(size.width()).arg(size.height()));
    } catch (const ConversionError&) {
        // Not a picture we can read: the square stays empty.
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace kobaru
