// SPDX-License-Identifier: GPL-3.0-or-later
// Reading arbitrary bytes as a registry file: never a crash or a hang, and a
// file that is accepted writes back to a text that reads as the same keys
// and values (so rewriting the store never changes what it holds).
#include "store/reg_file_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<platform::RegistryNode> tree =
        platform::parseRegFile(text, platform::RegistryRoot::CurrentUser);
    if (tree) {
        const QByteArray written =
            platform::formatRegFile(*tree, platform::RegistryRoot::CurrentUser);
        const std::optional<platform::RegistryNode> again =
            platform::parseRegFile(written, platform::RegistryRoot::CurrentUser);
        if (!again || !(*again == *tree)) {
            std::abort();
        }
    }
    return 0;
}
