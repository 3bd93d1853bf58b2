// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeView>

class QFileSystemModel;

namespace kobaru {

// The folder tree: every folder (no files, no hidden folders unless asked
// for by path) from the file system's root "/" down, read lazily as the
// items are opened. It keeps its expansion and selection until rebuilt.
//
// The folders on the way to a selected path are read in the background and
// their rows arrive in any order, above the selected folder too; the tree
// keeps the selected folder in view while they come, until the user moves
// the view or the selection (click, key, wheel, scroll bar).
class TFolderView : public QTreeView {
    Q_OBJECT

  public:
    explicit TFolderView(QWidget* parent = nullptr);

    // Selects the folder `path` names, opening the items on the way; false,
    // with nothing changed, when the path names no folder.
    bool SelectPath(const QString& path);
    // The selected folder's full path; empty when nothing is selected.
    QString SelectedPath() const;
    // Empties the tree and reads it afresh: the root as its only top item,
    // selected and opened one level.
    void Rebuild();

  signals:
    // The selection changed (by the user or by the operations above).
    void OnChange();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void followSelection();

    QFileSystemModel* folders = nullptr;
    bool following = false;  // the view follows the selected folder
};

}  // namespace kobaru
