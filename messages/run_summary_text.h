// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/batch_run.h"

#include <QString>

namespace kobaru {

// The summary of a run as both programs word it (kobaru-batch on standard
// error, the window in its box at the end of a run).

// The files written, skipped and failed, the bytes before and after and the
// time: three lines, each ending in a line feed.
QString summaryCountsText(const BatchSummary& summary);
// The heading over the files that stayed over the file-size limit; empty
// when there are none.
QString overSizeLimitHeading(const BatchSummary& summary);
// The heading over the files that were cut short (converted with their
// missing part filled in); empty when there are none.
QString cutShortHeading(const BatchSummary& summary);
// All of it: the counts, then each heading and its files by name, one a
// line.
QString summaryText(const BatchSummary& summary);

}  // namespace kobaru
