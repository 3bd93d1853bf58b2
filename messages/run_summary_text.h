// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run/batch_run.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kobaru {

// The summary of a run as both programs word it (kobaru-batch on standard
// error, the window in its box at the end of a run and in its notification).

// How a stopped run ended and how many files it left; empty for a run that
// reached its last file.
QString stopText(const BatchSummary& summary);
// The stop line, if any, then the files written, skipped and failed, the
// bytes before and after and the time: each line ending in a line feed.
QString summaryCountsText(const BatchSummary& summary);

// A list of files the summary names under a heading, one line a file.
struct SummaryList {
    QString heading;
    QStringList lines;
};
// The lists the summary names files in, in the order shown (the files that
// failed with their reasons, those over the file-size limit); only lists
// that hold files (the photos written cut short come between the two).
std::vector<SummaryList> summaryLists(const BatchSummary& summary);

// All of it: the counts, then each list's heading and its lines, indented.
QString summaryText(const BatchSummary& summary);

// A number of bytes in the words the summary uses: "512 バイト",
// "12.9 MB (12,912,345 バイト)".
QString bytesText(qint64 bytes);

}  // namespace kobaru
