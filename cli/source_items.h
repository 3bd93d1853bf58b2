// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/file_list.h"
#include "core/run/batch_run.h"

#include <QStringList>

#include <deque>
#include <optional>

namespace kobaru::cli {

// The run's items: those of the sources named on the command line, then
// those of each path of the --files-from list as it arrives (a folder gives
// its pictures as a folder argument does).
class SourceItems : public BatchItemSource {
  public:
    // Folders that cannot be read are added to `unreadable` as they are met.
    SourceItems(const QStringList& sources, bool recursive, QString saveFolder,
                FileListReader list, QStringList& unreadable);

    bool nextIsReady() override;
    std::optional<BatchItem> next() override;
    // The list reader words its own failures (it knows the line and the
    // separator); the failure carries its words.
    std::optional<Failure> failure() const override;
    QString name() const override { return list_.source(); }

  private:
    bool recursive_;
    QString saveFolder_;
    QStringList& unreadable_;
    std::deque<BatchItem> items_;
    FileListReader list_;
};

}  // namespace kobaru::cli
