// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/source_items.h"

#include "cli/batch_arguments.h"

namespace kobaru::cli {

// Feeds a run from the sources given at the start, then from the paths of a list. The constructor
// puts the items of the sources into items_, and next() draws on the list only when that queue is
// empty. unreadable_ refers to the caller's list, which must outlive this object.
SourceItems::SourceItems(const QStringList& sources, bool recursive, QString saveFolder,
                         FileListReader list, QStringList& unreadable)
    : recursive_(recursive),
      saveFolder_(std::move(saveFolder)),
      unreadable_(unreadable),
      list_(std::move(list)) {
    for (BatchItem& item : listSources(sources, recursive_, saveFolder_, &unreadable_)) {
        items_.push_back(std::move(item));
    }
}

bool SourceItems::nextIsReady() {
    return !items_.empty() || list_.nextIsReady();
}

std::optional<BatchItem> SourceItems::next() {
    // A path may give no items at all, so paths are taken until one does or the list ends.
    while (items_.empty()) {
        const std::optional<QString> path = list_.next();
        if (!path) {
            return std::nullopt;
        }
        for (BatchItem& item : listSources({*path}, recursive_, saveFolder_, &unreadable_)) {
            items_.push_back(std::move(item));
        }
    }
    BatchItem item = std::move(items_.front());
    items_.pop_front();
    return item;
}

std::optional<Failure> SourceItems::failure() const {
    if (!list_.failure()) {
        return std::nullopt;
    }
    return Failure{FailureKind::ListFailed, list_.source(), 0, 0, *list_.failure()};
}

}  // namespace kobaru::cli
