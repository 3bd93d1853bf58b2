// SPDX-License-Identifier: GPL-3.0-or-later
// The second process of the platform tests.
//
//   store_test_helper write-keys PREFIX COUNT
//       waits for a line on standard input (so that two helpers start
//       together), then creates HKEY_CURRENT_USER\PREFIX\0 … COUNT-1, each
//       with the number "n" = its index; exit 0 when every write worked.
//   store_test_helper registry-limited LIMIT LENGTH
//   store_test_helper profile-limited FILE LIMIT LENGTH
//       with files limited to LIMIT bytes, writes a LENGTH-character value
//       (the registry's "LoadFolder" of the tool's key, or the profile's
//       "General"/"UninstFile"); exit 0 when the write was refused.
//   store_test_helper hold-lock FILE
//       takes the update lock of FILE, prints "locked", and holds it until
//       a line or the end arrives on standard input; exit 0.
//
// The registry folder comes from KOBARU_REGISTRY_DIR, as in the programs.
#include "store/file_update_lock.h"
#include "store/profile_file.h"
#include "store/registry.h"
#include "store/registry_error.h"

#include <QString>

#include <sys/resource.h>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kAsExpected = 0;
constexpr int kNotAsExpected = 1;
constexpr int kUsage = 2;

int writeKeys(const QString& prefix, int count) {
    char line[16];
    if (std::fgets(line, sizeof line, stdin) == nullptr) {
        return kUsage;
    }
    platform::Registry registry;
    try {
        for (int i = 0; i < count; ++i) {
            std::optional<platform::RegistryKey> key = registry.openKey(
                platform::RegistryRoot::CurrentUser, prefix + u'\\' + QString::number(i),
                platform::Registry::OpenMode::CreateIfMissing);
            if (!key) {
                return kNotAsExpected;
            }
            key->writeInteger(QStringLiteral("n"), i);
        }
    } catch (const platform::RegistryError&) {
        return kNotAsExpected;
    }
    return kAsExpected;
}

void limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending us
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

int registryLimited(rlim_t limit, int length) {
    platform::Registry registry;
    std::optional<platform::RegistryKey> key = registry.openKey(
        platform::RegistryRoot::CurrentUser, QStringLiteral("Software\\Tessaline\\Kobaru"));
    if (!key) {
        return kUsage;
    }
    limitFileSize(limit);
    try {
        key->writeString(QStringLiteral("LoadFolder"), QString(length, u'x'));
    } catch (const platform::RegistryError&) {
        return kAsExpected;
    }
    return kNotAsExpected;
}

int profileLimited(const QString& file, rlim_t limit, int length) {
    limitFileSize(limit);
    platform::ProfileFile profile(file);
    return profile.writeString(QStringLiteral("General"), QStringLiteral("UninstFile"),
                               QString(length, u'x'))
               ? kNotAsExpected
               : kAsExpected;
}

int holdLock(const QString& file) {
    const std::optional<platform::FileUpdateLock> lock = platform::FileUpdateLock::acquire(file);
    if (!lock) {
        return kNotAsExpected;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    char line[16];
    if (std::fgets(line, sizeof line, stdin) == nullptr) {
        // The end of the input releases the lock as a line does.
    }
    return kAsExpected;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "write-keys") == 0) {
        return writeKeys(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    if (argc == 4 && std::strcmp(argv[1], "registry-limited") == 0) {
        return registryLimited(std::strtoul(argv[2], nullptr, 10), std::atoi(argv[3]));
    }
    if (argc == 5 && std::strcmp(argv[1], "profile-limited") == 0) {
        return profileLimited(QString::fromLocal8Bit(argv[2]), std::strtoul(argv[3], nullptr, 10),
                              std::atoi(argv[4]));
    }
    if (argc == 3 && std::strcmp(argv[1], "hold-lock") == 0) {
        return holdLock(QString::fromLocal8Bit(argv[2]));
    }
    std::fprintf(stderr, "usage: see the comment at the top of store_test_helper.cpp\n");
    return kUsage;
}
