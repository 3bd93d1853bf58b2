// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kobaru::testing {

// A temporary folder with "in" for the pictures and "out" for the results.
class BatchFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        QDir().mkpath(in());
        QDir().mkpath(out());
    }
    QString in() const { return dir_.filePath(QStringLiteral("in")); }
    QString out() const { return dir_.filePath(QStringLiteral("out")); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QStringList outputs() const { return QDir(out()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir_;
};

}  // namespace kobaru::testing
