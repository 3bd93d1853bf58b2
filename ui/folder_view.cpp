// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/folder_view.h"

#include "files/native_path.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace kobaru {
namespace {

// Shows the folder tree through a QFileSystemModel, which reads directories in the background and
// adds their rows later. Rows that arrive above the selected one push it out of place, so
// SelectPath sets a flag under which followSelection centres the current item again after each
// insertion, layout change and show. Key, mouse press, wheel and scroll bar input clear that flag.
// Rebuild swaps in a fresh model and is also the constructor's last step, so the other methods
// find a model in place.
const QString kRoot = QStringLiteral("/");

// Folder names as every name is shown: a control character written out.
class ShownNameDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        return platform::displayPath(QStyledItemDelegate::displayText(value, locale));
    }
};

}  // namespace

TFolderView::TFolderView(QWidget* parent) : QTreeView(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(19);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new ShownNameDelegate(this));
    // The selection stays visible when the tree has not the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    // actionTriggered comes from the user working the bar, not from setValue, so the scrolling
    // done by scrollTo does not end the following.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { following = false; });
    }
    Rebuild();
}

void TFolderView::Rebuild() {
    // Both old objects are kept until setModel has installed the new model: the view must not lose
    // its model while using it, and setModel makes a new selection model without deleting the
    // previous one.
    QFileSystemModel* old = folders;
    QItemSelectionModel* oldSelection = selectionModel();
    folders = new QFileSystemModel(this);
    folders->setReadOnly(true);
    folders->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    folders->setRootPath(kRoot);
    following = false;
    setModel(folders);
    // After the view's own handling of the same signals, which lays it out.
    connect(folders, &QAbstractItemModel::rowsInserted, this, &TFolderView::followSelection);
    connect(folders, &QAbstractItemModel::layoutChanged, this, &TFolderView::followSelection);
    for (int column = 1; column < folders->columnCount(); ++column) {
        hideColumn(column);
    }
    delete oldSelection;
    delete old;
    // The selection model is new after each rebuild, so this connection is made again. It precedes
    // setCurrentIndex below, so selecting the root already emits OnChange.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &TFolderView::OnChange);

    const QModelIndex top = folders->index(kRoot);
    setCurrentIndex(top);
    expand(top);
}

bool TFolderView::SelectPath(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        return false;
    }
    // Relative paths and dot segments are resolved first: "/a/../b" is looked up as "/b".
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QModelIndex item = folders->index(folder);
    if (!item.isValid()) {
        return false;
    }
    for (QModelIndex above = item.parent(); above.isValid(); above = above.parent()) {
        expand(above);
    }
    setCurrentIndex(item);
    // Set only after the selection is made; the direct call covers folders already loaded, for
    // which no rowsInserted may follow.
    following = true;
    followSelection();
    return true;
}

void TFolderView::followSelection() {
    if (following && currentIndex().isValid()) {
        scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
    }
}

void TFolderView::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    followSelection();
}

void TFolderView::keyPressEvent(QKeyEvent* event) {
    following = false;
    QTreeView::keyPressEvent(event);
}

void TFolderView::mousePressEvent(QMouseEvent* event) {
    following = false;
    QTreeView::mousePressEvent(event);
}

void TFolderView::wheelEvent(QWheelEvent* event) {
    following = false;
    QTreeView::wheelEvent(event);
}

QString TFolderView::SelectedPath() const {
    const QModelIndex item = currentIndex();
    return item.isValid() ? folders->filePath(item) : QString();
}

}  // namespace kobaru
