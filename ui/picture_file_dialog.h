#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kobaru {

// The file dialogs that choose pictures: JPEG files only, starting in
// `startFolder`. Empty when the user cancels.
QStringList choosePictureFiles(QWidget* parent, const QString& startFolder);
QString choosePictureFile(QWidget* parent, const QString& startFolder, const QString& startName);

// While alive, the dialogs are answered by `chooser` (for tests): it gets
// the start folder and whether several files may be chosen.
class PictureFileChooserOverride {
  public:
    using Chooser = std::function<QStringList(const QString& startFolder, bool several)>;
    explicit PictureFileChooserOverride(Chooser chooser);
    ~PictureFileChooserOverride();
    PictureFileChooserOverride(const PictureFileChooserOverride&) = delete;
    PictureFileChooserOverride& operator=(const PictureFileChooserOverride&) = delete;

  private:
    Chooser previous;
};

}  // namespace kobaru
