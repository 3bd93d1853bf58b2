// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_list_model.h"

#include "files/native_path.h"

namespace kobaru {

// Presents a vector that lives elsewhere as a flat list with check boxes. Each call reads the
// vector directly, so a change to the number or order of entries has to run between beginReplace
// and endReplace. A tick set through the view goes to setData, which writes the entry and then
// emits both signals; ticks written straight into the vector are announced with ticksChanged
// instead, which does not emit tickedByUser.
FileListModel::FileListModel(std::vector<FileEntry>& files, QObject* parent)
    : QAbstractListModel(parent), files(files) {}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(files.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const FileEntry& entry = files[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return platform::displayPath(entry.shown.isEmpty() ? entry.name : entry.shown);
        case Qt::CheckStateRole:
            return entry.ticked ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
    }
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::CheckStateRole) {
        return false;
    }
    files[static_cast<std::size_t>(index.row())].ticked =
        static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit tickedByUser();
    return true;
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

void FileListModel::ticksChanged() {
    // An empty list has no last row: index(rowCount() - 1) would ask for row -1 and give an
    // invalid index.
    if (!files.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
    }
}

}  // namespace kobaru
