/*
 * Makes list items that show a readable form of a name and carry the exact name in their user data
 * for reading back.
 */
#include "ui/file_list_entry.h"

#include "platform/native_path.h"

#include <QListWidgetItem>

namespace kobaru {
namespace {

constexpr int kNameRole = Qt::UserRole;

}  // namespace

QListWidgetItem* newFileListEntry(const QString& name) {
    auto* entry = new QListWidgetItem(platform::displayPath(name));
    entry->setData(kNameRole, name);
    return entry;
}

QString fileListEntryName(const QListWidgetItem* entry) {
    return entry->data(kNameRole).toString();
}

}  // namespace kobaru
