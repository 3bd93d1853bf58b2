// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/store_notices.h"

#include "settings/settings.h"
#include "store/registry_error.h"

#include <QFileInfo>

#include <algorithm>

namespace kobaru {
namespace {

const QString kToldValue = QStringLiteral("SetAsideShown");

// The told files' names, joined with "/", which no file name holds.
QStringList toldNames(const platform::RegistryKeyValues& settings) {
    try {
        if (settings.valueExists(kToldValue)) {
            return settings.readString(kToldValue).split(u'/', Qt::SkipEmptyParts);
        }
    } catch (const platform::RegistryError&) {
        // Not a string: written by hand; everything is told again.
    }
    return {};
}

}  // namespace

std::vector<platform::RegistryNotice> noticesToTell(platform::Registry& registry,
                                                    const platform::RegistryKeyValues& settings) {
    std::vector<platform::RegistryNotice> all = registry.setAsideFiles();
    for (platform::RegistryNotice& own : registry.takeNotices()) {
        if (std::none_of(all.begin(), all.end(), [&](const platform::RegistryNotice& n) {
                return n.movedTo == own.movedTo;
            })) {
            all.push_back(std::move(own));
        }
    }
    const QStringList told = toldNames(settings);
    QStringList names;
    std::vector<platform::RegistryNotice> untold;
    for (platform::RegistryNotice& notice : all) {
        const QString name = QFileInfo(notice.movedTo).fileName();
        names.append(name);
        if (!told.contains(name)) {
            untold.push_back(std::move(notice));
        }
    }
    if (untold.empty()) {
        return untold;
    }
    platform::RegistryValue value;
    value.name = kToldValue;
    value.text = names.join(u'/');
    try {
        registry.writeKey(platform::RegistryRoot::CurrentUser, settingsKeyPath(), {value});
    } catch (const platform::RegistryError&) {
        // Then they are told again next time, which is better than never.
    }
    return untold;
}

}  // namespace kobaru
