// The preview: the selected picture, small and turned as chosen, with its
// path in the window title.
#include "ui/main_form.h"

#include "core/conversion_error.h"
#include "core/jpeg_image.h"
#include "core/rotate_image.h"
#include "platform/file_status.h"
#include "platform/native_path.h"
#include "platform/path_rules.h"
#include "ui/busy_cursor.h"
#include "ui/file_list_entry.h"
#include "ui/message_box.h"
#include "ui/picture_image.h"
#include "ui/preview_geometry.h"
#include "ui/radio_group.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

namespace kobaru {
namespace {

Picture decodePreview(const QString& path) {
    JpegImage jpeg;
    jpeg.setPerformance(JpegPerformance::BestSpeed);
    jpeg.setScale(JpegScale::Eighth);
    jpeg.loadFromFile(path);
    const JpegScale scale = previewScale(jpeg.width(), jpeg.height());
    if (scale != JpegScale::Eighth) {
        jpeg.setScale(scale);
        jpeg.loadFromFile(path);
    }
    return jpeg.takePicture();
}

}  // namespace

void TMainForm::ListBox1Click() {
    Image1->hide();
    QListWidgetItem* current = currentEntry();
    if (!CheckBox2->isChecked() || current == nullptr) {
        return;
    }
    WorkPath = platform::StripTrailingDelimiter(LoadFolder) + platform::kPathDelimiter +
               fileListEntryName(current);
    setWindowTitle(QStringLiteral("Kobaru - ") + platform::displayPath(WorkPath));
    if (!platform::isRegularFile(WorkPath)) {
        return;
    }
    const BusyCursor busy(Qt::BusyCursor);
    try {
        Picture picture = decodePreview(WorkPath);
        if (RadioGroup2->ItemIndex() > 0) {
            RotateImage(static_cast<RotationMode>(RadioGroup2->ItemIndex()), picture);
        }
        Image1->setPixmap(QPixmap::fromImage(toQImage(picture)));
        Image1->setGeometry(previewRect(picture.width(), picture.height(), Panel6->size()));
        Image1->show();
    } catch (const ConversionError& e) {
        showErrorBox(this, e.text());
    }
}

}  // namespace kobaru
