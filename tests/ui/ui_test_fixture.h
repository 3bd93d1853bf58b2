// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/registry.h"
#include "qstring_printer.h"
#include "registry_test_folder.h"
#include "ui/batch_job.h"
#include "ui/main_form.h"
#include "ui/message_box.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace kobaru::testing {

// The program's windows over a registry in a temporary folder; message boxes
// are recorded instead of shown.
class UiTest : public ::testing::Test {
  protected:
    void start(const QStringList& arguments = {}) {
        registry = std::make_unique<platform::Registry>();
        main = new TMainForm({registry.get(), arguments});
        QCoreApplication::processEvents();
        listed();
    }
    // Closes the main window (storing the settings) and deletes the windows.
    void stop() {
        if (main != nullptr) {
            main->close();
            delete main;  // its dialogs go with it
            main = nullptr;
        }
    }
    void TearDown() override { stop(); }

    // Waits until a folder listing (in the background) has filled the list.
    void listed() const {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !main->listingInWork(); }, 20000));
    }

    // Changes the main window's state as a test needs it.
    template <typename Change>
    void editState(Change change) {
        ToolState state = main->state();
        change(state);
        main->setState(state);
    }

    QString programFolder() const { return dir.filePath(QStringLiteral("program")); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Presses the convert button and handles the window's events until the
    // run has ended (the command itself returns at once).
    void runConversion(const std::function<void()>& whenProgressShown = {}) {
        main->convertButton->click();
        waitForRunEnd(whenProgressShown);
    }
    // Until the run started has ended and the window has shown how; nothing
    // when none was started. `whenProgressShown` runs as the progress dialog
    // appears, before the run has converted anything: the run waits for it.
    void waitForRunEnd(const std::function<void()>& whenProgressShown = {}) {
        BatchJob* job = main->runningJob();
        if (job == nullptr) {
            return;
        }
        if (whenProgressShown) {
            QObject::connect(job, &BatchJob::progressShown, job,
                             [whenProgressShown] { whenProgressShown(); });
        }
        QEventLoop runEnd;
        QObject::connect(main, &TMainForm::runEnded, &runEnd, &QEventLoop::quit);
        runEnd.exec();
    }

    // Runs `action` as soon as `dialog` is shown (it may be modal): checked
    // at every turn of the event loop.
    static void whenShown(QDialog* dialog, std::function<void()> action) {
        auto* poll = new QTimer(dialog);
        QObject::connect(poll, &QTimer::timeout, dialog, [dialog, poll, action] {
            if (dialog->isVisible()) {
                poll->stop();
                poll->deleteLater();
                action();
            }
        });
        poll->start(0);
    }

    RegistryTestFolder registryFolder;
    QTemporaryDir dir;
    std::unique_ptr<platform::Registry> registry;
    TMainForm* main = nullptr;
    std::vector<ShownMessage> messages;
    MessageBoxOverride messageCapture{
        [this](QWidget*, const ShownMessage& message) { messages.push_back(message); }};
};

}  // namespace kobaru::testing
