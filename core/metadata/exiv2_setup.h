// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What exiv2 0.27 needs before several threads may use it at once.

#include <mutex>

namespace kobaru::exiv2_setup {

// Mutes exiv2's log (it would print warnings about damaged metadata on
// stderr) and starts its XMP toolkit, once per process. Every function of the
// metadata module calls this before it touches exiv2.
void prepare();

// Exiv2's XMP code keeps process-wide state that it changes while decoding
// and encoding (it registers the namespaces a packet uses), so only one
// thread at a time may decode, change or encode XMP data. Holds that lock
// (after prepare()).
std::unique_lock<std::mutex> lockXmp();

}  // namespace kobaru::exiv2_setup
