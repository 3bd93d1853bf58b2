// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/scoped_override.h"

#include <QUrl>

#include <functional>

namespace kobaru {

// Hands a web address to the desktop, which opens it in the user's web
// browser. Only http and https addresses and local files (a page of the
// installed help, or a folder, which the file manager opens) are handed on.
void openWebAddress(const QUrl& address);

// While alive, addresses are handed to its function instead (for tests).
using UrlOpenerOverride =
    ScopedOverride<struct UrlOpenerTag, std::function<void(const QUrl& address)>>;

}  // namespace kobaru
