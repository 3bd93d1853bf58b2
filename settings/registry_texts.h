// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry_error.h"
#include "store/registry_notice.h"

#include <QString>

namespace kobaru {

// How the tool tells its user of a failure of the registry store.
QString registryErrorText(const platform::RegistryError& error);

// How the tool tells its user that a settings file was moved aside.
QString registryNoticeText(const platform::RegistryNotice& notice);

}  // namespace kobaru
