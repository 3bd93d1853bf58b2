#include "ui/picture_file_dialog.h"

#include <QFileDialog>

namespace kobaru {
namespace {

PictureFileChooserOverride::Chooser& currentChooser() {
    static PictureFileChooserOverride::Chooser chooser;
    return chooser;
}

QStringList runDialog(QWidget* parent, const QString& startFolder, const QString& startName,
                      const QString& filter, bool several) {
    if (currentChooser()) {
        return currentChooser()(startFolder, several);
    }
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    dialog.setDirectory(startFolder);
    if (!startName.isEmpty()) {
        dialog.selectFile(startName);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

}  // namespace

QStringList choosePictureFiles(QWidget* parent, const QString& startFolder) {
    return runDialog(parent, startFolder, {}, QStringLiteral("JPEG画像ファイル(*.jpg)"), true);
}

QString choosePictureFile(QWidget* parent, const QString& startFolder, const QString& startName) {
    const QStringList chosen =
        runDialog(parent, startFolder, startName, QStringLiteral("JPEG(*.jpg)"), false);
    return chosen.isEmpty() ? QString() : chosen.first();
}

PictureFileChooserOverride::PictureFileChooserOverride(Chooser chooser)
    : previous(std::move(currentChooser())) {
    currentChooser() = std::move(chooser);
}

PictureFileChooserOverride::~PictureFileChooserOverride() {
    currentChooser() = std::move(previous);
}

}  // namespace kobaru
