// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting for what other processes do, for the tests that run the programs
// as a user would.
#include <QString>
#include <QStringList>

#include <functional>

namespace kobaru::testing {

inline constexpr int kProcessTimeoutMs = 60000;

// Polls `condition` every 50 ms until it holds (true) or the time is up.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = kProcessTimeoutMs);

// Runs `program` to its end and gives what it printed, without the blanks
// around it.
QString outputOf(const QString& program, const QStringList& arguments);

}  // namespace kobaru::testing
