// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace kobaru::testing {

// Points KOBARU_REGISTRY_DIR at a fresh temporary folder for the life of the
// object, so a test never touches the user's own registry files.
class RegistryTestFolder {
  public:
    RegistryTestFolder()
        : previous_(qgetenv(platform::kRegistryFolderVariable)),
          hadPrevious_(qEnvironmentVariableIsSet(platform::kRegistryFolderVariable)) {
        qputenv(platform::kRegistryFolderVariable, QFile::encodeName(path()));
    }
    ~RegistryTestFolder() {
        if (hadPrevious_) {
            qputenv(platform::kRegistryFolderVariable, previous_);
        } else {
            qunsetenv(platform::kRegistryFolderVariable);
        }
    }
    RegistryTestFolder(const RegistryTestFolder&) = delete;
    RegistryTestFolder& operator=(const RegistryTestFolder&) = delete;

    QString path() const { return dir_.path() + QStringLiteral("/registry"); }

  private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

}  // namespace kobaru::testing
