// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/batch_arguments.h"
#include "store/registry.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kobaru::cli {

// The arguments read on top of the preset --preset names (wherever it
// stands among them), or on top of the defaults without one. A preset the
// store does not hold is a usage error that lists the known ones.
std::optional<BatchArguments> parseWithPreset(const QStringList& arguments, QString& error,
                                              platform::Registry& registry);

// Stores `options` as the preset `name` (the tool's window offers it too).
// The error for the user when it could not be stored.
std::optional<QString> storePreset(platform::Registry& registry, const QString& name,
                                   const ConversionSettings& options);

}  // namespace kobaru::cli
