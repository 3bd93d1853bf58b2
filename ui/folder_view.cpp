#include "ui/folder_view.h"

#include "platform/path_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>

namespace kobaru {
namespace {

const QString kRoot = QStringLiteral("/");

}  // namespace

TFolderView::TFolderView(QWidget* parent) : QTreeView(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(19);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selection stays visible when the tree has not the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    Rebuild();
}

void TFolderView::Rebuild() {
    QFileSystemModel* old = folders;
    QItemSelectionModel* oldSelection = selectionModel();
    folders = new QFileSystemModel(this);
    folders->setReadOnly(true);
    folders->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    folders->setRootPath(kRoot);
    connect(folders, &QFileSystemModel::directoryLoaded, this, &TFolderView::scrollToPending);
    setModel(folders);
    for (int column = 1; column < folders->columnCount(); ++column) {
        hideColumn(column);
    }
    delete oldSelection;
    delete old;
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &TFolderView::OnChange);

    const QModelIndex top = folders->index(kRoot);
    setCurrentIndex(top);
    expand(top);
}

bool TFolderView::SelectPath(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        return false;
    }
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QModelIndex item = folders->index(folder);
    if (!item.isValid()) {
        return false;
    }
    for (QModelIndex above = item.parent(); above.isValid(); above = above.parent()) {
        expand(above);
    }
    setCurrentIndex(item);
    scrollTo(item, QAbstractItemView::PositionAtCenter);
    // The folder's siblings arrive later and move it: follow it until then.
    pendingScroll = platform::folderPart(folder);
    return true;
}

void TFolderView::scrollToPending(const QString& loadedFolder) {
    if (!pendingScroll.isEmpty() && loadedFolder == pendingScroll) {
        pendingScroll.clear();
        scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
    }
}

QString TFolderView::SelectedPath() const {
    const QModelIndex item = currentIndex();
    return item.isValid() ? folders->filePath(item) : QString();
}

}  // namespace kobaru
