// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_test_fixture.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kobaru::testing {

// The program's windows with the main window on the (offscreen) screen, for
// tests that open the dialogs as the program does.
class DialogTest : public UiTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        start();
        main->move(300, 200);
        main->show();
        ASSERT_TRUE(becomesActive(main));
    }

    QString makeFolder(const QString& name) const {
        QDir(dir.path()).mkpath(name);
        return path(name);
    }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Opens a dialog as the program does, without blocking the test.
    static void openDialog(QWidget* dialog) {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        ASSERT_TRUE(becomesActive(dialog));
    }
    // The window's own test can answer before the widgets know of it.
    static bool becomesActive(QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }
    // The centre of a window's outer frame.
    static QPoint centreOf(const QWidget* window) { return window->frameGeometry().center(); }
};

}  // namespace kobaru::testing
