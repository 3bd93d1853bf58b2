#pragma once

#include "platform/registry.h"
#include "qstring_printer.h"
#include "registry_test_folder.h"
#include "ui/forms.h"
#include "ui/main_form.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kobaru::testing {

// The program's seven windows over a registry in a temporary folder, the
// main window on the (offscreen) screen, and every message box recorded
// instead of shown.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        createForms({&registry, {}, dir.path()});
        main()->move(300, 200);
        main()->show();
        ASSERT_TRUE(becomesActive(main()));
    }
    void TearDown() override { destroyForms(); }

    TMainForm* main() const { return forms().MainForm; }
    QString path(const QString& name) const { return dir.filePath(name); }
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

    RegistryTestFolder registryFolder;  // before the registry is made
    platform::Registry registry;
    QTemporaryDir dir;
    std::vector<ShownMessage> messages;
    MessageBoxOverride messageCapture{
        [this](QWidget*, const ShownMessage& message) { messages.push_back(message); }};
};

}  // namespace kobaru::testing
