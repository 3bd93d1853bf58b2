#pragma once

#include <QDialog>

namespace kobaru {

// (being built)
class TSaveForm : public QDialog {
    Q_OBJECT

  public:
    explicit TSaveForm(QWidget* parent = nullptr);
    // Selects `path` in the folder tree, opening the folders on the way.
    void SelectFolder(const QString& path);
    // The prompt above the tree.
    void SetPrompt(const QString& text);
};

}  // namespace kobaru
