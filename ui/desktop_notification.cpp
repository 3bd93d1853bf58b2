// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop_notification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace kobaru {

void notifyDesktop(const DesktopNotice& notice) {
    if (const auto& notifier = DesktopNotifierOverride::current()) {
        notifier(notice);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    call << QStringLiteral("Kobaru") << 0u << QStringLiteral("kobaru") << notice.title
         << notice.body << QStringList() << QVariantMap() << -1;
    // Sent without waiting: the answer (or the bus's "no such service") is
    // of no use to the program.
    call.setAutoStartService(true);
    bus.send(call);
}

bool runEndIsNotified(bool programActive, std::chrono::milliseconds elapsed) {
    return !programActive && elapsed > kNotifiedRunLength;
}

}  // namespace kobaru
