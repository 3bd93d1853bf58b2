// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/tool_state.h"

#include <QAbstractListModel>

#include <vector>

namespace kobaru {

// The main window's file list as its view sees it: the entries of the tool's
// state, each with a tick. An entry shows the file's name as the user reads
// it; a name that is not UTF-8 holds escaped bytes (files/native_path.h),
// shown as "�" but opening, converting and naming the output as the real
// file. The model holds no copy: the state's entries are the list.
class FileListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    FileListModel(std::vector<FileEntry>& files, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Call around a change of the entries: one reset of the view, whatever
    // the number of entries.
    void beginReplace() { beginResetModel(); }
    void endReplace() { endResetModel(); }
    // The ticks changed (all at once, or one by the window's keys).
    void ticksChanged();

  signals:
    // The user ticked or unticked an entry.
    void tickedByUser();

  private:
    std::vector<FileEntry>& files;
};

}  // namespace kobaru
