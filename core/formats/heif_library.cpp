// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/heif_library.h"

#include "core/base/conversion_error.h"

#include <QString>

#include <dlfcn.h>

#include <optional>

namespace kobaru {
namespace {

// The library's name with its ABI version: the headers this was built with
// describe that one.
constexpr const char* kLibraryName = "libheif.so.1";

// The loaded library, or why it could not be.
struct Loaded {
    HeifLibrary functions;
    QString missing;  // empty when every function was found
};

Loaded load() {
    Loaded loaded;
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        loaded.missing = QString::fromUtf8(dlerror());
        return loaded;
    }
    // Kept loaded until the program ends: decoders may still be running
    // when it does.
#define KOBARU_HEIF_LOAD(name)                                                              \
    loaded.functions.name =                                                                 \
        reinterpret_cast<decltype(loaded.functions.name)>(dlsym(library, "heif_" #name));   \
    if (loaded.functions.name == nullptr && loaded.missing.isEmpty()) {                     \
        loaded.missing = QStringLiteral("%1 has no heif_%2").arg(QLatin1String(kLibraryName), \
                                                                 QLatin1String(#name));     \
    }
    KOBARU_HEIF_FUNCTIONS(KOBARU_HEIF_LOAD)
#undef KOBARU_HEIF_LOAD
    return loaded;
}

}  // namespace

const HeifLibrary& heifLibrary() {
    static const Loaded loaded = load();
    if (!loaded.missing.isEmpty()) {
        // Which of the two it is, only libheif could tell.
        throw ConversionError(badPicture(
            QStringLiteral("HEIF/AVIF"),
            QStringLiteral("libheif could not be loaded (%1)").arg(loaded.missing)));
    }
    return loaded.functions;
}

}  // namespace kobaru
