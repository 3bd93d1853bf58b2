// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest's main with a QApplication, for tests that make widgets. The
// tests run offscreen (CTest sets it too; this covers test discovery and
// runs by hand).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
