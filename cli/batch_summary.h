// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/batch_run.h"

#include <QString>

namespace kobaru::cli {

// The lines kobaru-batch prints on standard error when a run ends: the
// files written, skipped and failed, the bytes before and after and the
// time; then the files that stayed over the file-size limit, by name.
QString summaryText(const BatchSummary& summary);

}  // namespace kobaru::cli
