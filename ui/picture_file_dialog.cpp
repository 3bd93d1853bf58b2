// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture_file_dialog.h"

#include "files/photo_file_names.h"
#include "ui/dialog_frame.h"
#include "ui/dialog_placement.h"
#include "ui/picture_preview_pane.h"

#include <QFileDialog>
#include <QGridLayout>

namespace kobaru {
namespace {

// Runs one open-file dialog for both public functions, which differ in filter, preselected name
// and whether several files may be chosen. While an override is in place its chooser answers and
// no dialog is built. Otherwise the dialog gets a preview pane, runs modally and yields the chosen
// paths, or an empty list on cancel.
QStringList runDialog(QWidget* parent, const QString& startFolder, const QString& startName,
                      const QString& filter, bool several) {
    if (const auto& chooser = PictureFileChooserOverride::current()) {
        return chooser(startFolder, several);
    }
    QFileDialog dialog(parent);
    // Qt's own dialog is a widget with a layout, to which the preview pane is added below; a
    // native one offers none.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    dialog.setDirectory(startFolder);
    if (!startName.isEmpty()) {
        dialog.selectFile(startName);
    }
    // The selected picture beside the list, as a picture-opening dialog shows it.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        auto* preview = new PicturePreviewPane(&dialog);
        // The column count is the index of the first free column: in a grid of 3 columns and 4
        // rows the pane goes to column 3 and spans all 4 rows.
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
        QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                         &PicturePreviewPane::showFile);
        dialog.resize(760, 440);  // room for the list's columns beside the preview
    }
    makeModalToOwner(&dialog);
    // Over the window that opens it, as every dialog of the tool.
    if (parent != nullptr) {
        placeCentredOver(&dialog, parent->window(), true);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

// Every photo format the tool reads, in one filter.
QString picturesFilter() {
    return QStringLiteral("画像ファイル(%1)").arg(platform::photoNamePatterns());
}

}  // namespace

QStringList choosePictureFiles(QWidget* parent, const QString& startFolder) {
    return runDialog(parent, startFolder, {}, picturesFilter(), true);
}

QString choosePictureFile(QWidget* parent, const QString& startFolder, const QString& startName) {
    const QStringList chosen =
        runDialog(parent, startFolder, startName, picturesFilter(), false);
    return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace kobaru
