// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "uninstaller/log_sink.h"

namespace qbuninst::testing {

// Writes a file, making its folder when missing; returns the path.
inline QString writeFile(const QString& path, const QByteArray& bytes = {}) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return path;
}

// Keeps every details line as the dialog would show it.
class RecordingLog : public LogSink {
  public:
    void AppendLogLine(const QString& prefix, const QString& name,
                       const QString& resultWord) override {
        lines.append(prefix + u' ' + name + u' ' + resultWord);
    }
    QStringList lines;
};

}  // namespace qbuninst::testing
