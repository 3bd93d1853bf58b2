// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/url_opener.h"

#include <QDesktopServices>

namespace kobaru {

// Silently drops an address that is invalid or of another kind; the rest goes to the override
// where one is set, else to the desktop.
void openWebAddress(const QUrl& address) {
    // QUrl gives the scheme in lower case, so "HTTPS" passes too.
    const QString scheme = address.scheme();
    if (!address.isValid() || (scheme != QLatin1String("https") &&
                               scheme != QLatin1String("http") && !address.isLocalFile())) {
        return;
    }
    if (const auto& opener = UrlOpenerOverride::current()) {
        opener(address);
        return;
    }
    QDesktopServices::openUrl(address);  // the result is not examined
}

}  // namespace kobaru
