// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "ui/scoped_override.h"

#include <functional>

class QWidget;

namespace kobaru {

// The file dialogs that choose pictures: every format the tool reads, in
// `startFolder`. Empty when the user cancels.
QStringList choosePictureFiles(QWidget* parent, const QString& startFolder);
QString choosePictureFile(QWidget* parent, const QString& startFolder, const QString& startName);

// While alive, the dialogs are answered by the chooser (for tests): it gets
// the start folder and whether several files may be chosen.
using PictureFileChooserOverride =
    ScopedOverride<struct PictureFileChooserTag,
                   std::function<QStringList(const QString& startFolder, bool several)>>;

}  // namespace kobaru
