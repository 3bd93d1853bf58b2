// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry.h"

#include <vector>

namespace kobaru {

// The store files moved aside (see platform::Registry) that the window has
// not told its user of yet, whichever program moved them: kobaru-batch says
// so on its standard error, and the window started afterwards tells again.
// `settings` is the settings key as just read; the files told are then
// remembered in it ("SetAsideShown"), so each is told once. Never throws.
std::vector<platform::RegistryNotice> noticesToTell(platform::Registry& registry,
                                                    const platform::RegistryKeyValues& settings);

}  // namespace kobaru
