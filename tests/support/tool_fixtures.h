// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fixtures made by other programs at test time, in a folder of their own,
// and the comparison of a decode with what they say it must be.

#include "core/base/picture.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kobaru::testing {

class ToolFixtures {
  public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    // Runs `command` with sh in the folder; a failing command fails the
    // calling test.
    void run(const QString& command) const;
    // What `command` writes to standard output.
    QByteArray runForOutput(const QString& command) const;
    // The picture of the PNM file `command` writes to standard output.
    Picture decodeBy(const QString& command) const;

  private:
    QTemporaryDir dir_;
};

// Every pixel of `actual` (24-bit or palette) against `expected`, with the
// first difference named.
::testing::AssertionResult samePixels(const Picture& actual, const Picture& expected);

}  // namespace kobaru::testing
