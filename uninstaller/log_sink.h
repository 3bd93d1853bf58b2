// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace qbuninst {

// Where the removal operations report each item: one details line of
// prefix, name and result word.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void AppendLogLine(const QString& prefix, const QString& name,
                               const QString& resultWord) = 0;
};

}  // namespace qbuninst
