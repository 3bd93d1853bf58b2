// SPDX-License-Identifier: GPL-3.0-or-later
// The preview: the selected picture, small and turned as chosen, with its
// path in the window title.
#include "ui/main_form.h"

#include "core/base/conversion_error.h"
#include "core/formats/photo_image.h"
#include "core/pixels/picture_turn.h"
#include "files/file_status.h"
#include "files/native_path.h"
#include "files/path_rules.h"
#include "ui/latest_task.h"
#include "ui/message_box.h"
#include "ui/picture_image.h"
#include "ui/preview_geometry.h"
#include "ui/radio_group.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPixmap>

namespace kobaru {
namespace {

// The preview of a file as the batch would turn it: upright by its EXIF
// orientation (when followed), then turned or mirrored as chosen.
Picture decodePreview(const QString& path, RotationMode rotation, bool followOrientation,
                      const StopFlag& stop) {
    PhotoImage photo;
    photo.setStopFlag(&stop);
    photo.setPerformance(DecodePerformance::BestSpeed);
    photo.setScale(DecodeScale::Eighth);
    photo.setApplyOwnTurns(followOrientation);
    photo.setLeastSize(kPreviewFit, kPreviewFit);
    photo.loadFromFile(path);
    const DecodeScale scale = previewScale(photo.width(), photo.height());
    if (scale != DecodeScale::Eighth) {
        photo.setScale(scale);
    }
    const Turn upright =
        followOrientation ? Turn::fromExifOrientation(photo.orientation()) : Turn();
    return turnPicture(photo.takePicture(), upright.then(Turn::fromRotation(rotation)));
}

}  // namespace

void TMainForm::showPreview() {
    previewImage->hide();
    previewTask->cancel();
    const QString path = selectedPath();
    if (!toolState.preview || path.isEmpty()) {
        return;
    }
    setWindowTitle(QStringLiteral("Kobaru - ") + platform::displayPath(path));
    if (!platform::isRegularFile(path)) {
        return;
    }
    // Decoded off the interface thread: arrowing down a list of large photos
    // never stops the window, and only the last selection is shown.
    previewTask->start<Picture>(
        Qt::BusyCursor,
        [path, rotation = toolState.options.Rotation,
         follow = toolState.options.FollowOrientation](const StopFlag& stop) {
            return namingFile(path, [&] { return decodePreview(path, rotation, follow, stop); });
        },
        [this](Picture& picture) {
            previewImage->setPixmap(QPixmap::fromImage(toQImage(picture)));
            previewImage->setGeometry(
                previewRect(picture.width(), picture.height(), previewBox->size()));
            previewImage->show();
        },
        [this](const QString& text) { showErrorBox(this, text); });
}

}  // namespace kobaru
