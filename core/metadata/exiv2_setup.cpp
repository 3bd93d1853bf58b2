// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/metadata/exiv2_setup.h"

#include <exiv2/error.hpp>
#include <exiv2/xmp_exiv2.hpp>

namespace kobaru::exiv2_setup {
namespace {

std::once_flag prepared;
// Serialises the XMP toolkit's own namespace registrations (recursive, in
// case a registration registers another).
std::recursive_mutex namespaceRegistry;
std::mutex xmpData;

void lockNamespaceRegistry(void* mutex, bool lock) {
    if (lock) {
        static_cast<std::recursive_mutex*>(mutex)->lock();
    } else {
        static_cast<std::recursive_mutex*>(mutex)->unlock();
    }
}

}  // namespace

void prepare() {
    std::call_once(prepared, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::LogMsg::setHandler(nullptr);
        // Not thread-safe itself, hence the call_once; XMP decoding would
        // otherwise start the toolkit on first use, from any thread.
        Exiv2::XmpParser::initialize(lockNamespaceRegistry, &namespaceRegistry);
    });
}

std::unique_lock<std::mutex> lockXmp() {
    prepare();
    return std::unique_lock<std::mutex>(xmpData);
}

}  // namespace kobaru::exiv2_setup
