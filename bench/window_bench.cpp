// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real main window through a batch conversion or through arrowing
// down a list with the preview on, and measures the longest time the
// interface thread did not handle its events (a heartbeat timer that should
// fire every 2 ms records its gaps).
//
//   window_bench batch PHOTO_FOLDER JOBS [OUT] converts every photo to long side 160
//                                             (into OUT when given, to compare)
//   window_bench preview PHOTO_FOLDER         arrows down the list, one key a 150 ms
//
// Prints "seconds <s> longest_gap_ms <ms>". The settings go to a temporary
// registry folder; the outputs to a temporary folder.
#include "files/memory_reuse.h"
#include "heartbeat.h"
#include "store/registry.h"
#include "ui/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

int usage() {
    std::fprintf(stderr, "usage: window_bench batch FOLDER JOBS [OUT] | window_bench preview FOLDER\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    platform::keepFreedMemoryForReuse();  // as kobaru's own main does
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        return usage();
    }
    const QString mode = args[1];
    const QString photos = args[2];
    QTemporaryDir registryFolder;
    QTemporaryDir out;
    qputenv(platform::kRegistryFolderVariable, registryFolder.path().toUtf8());

    platform::Registry registry;
    auto* main = new kobaru::TMainForm({&registry, {photos}});
    main->show();
    QTest::qWait(200);  // let the window settle before measuring

    kobaru::bench::Heartbeat heartbeat;
    QElapsedTimer elapsed;
    if (mode == QLatin1String("batch") && args.size() >= 4) {
        main->batchJobs = args[3].toInt();
        kobaru::ToolState state = main->state();
        state.saveFolder = args.size() >= 5 ? args[4] : out.path();
        main->setState(state);
        QEventLoop runEnd;
        QObject::connect(main, &kobaru::TMainForm::runEnded, &runEnd, &QEventLoop::quit);
        heartbeat.start();
        elapsed.start();
        main->convert();
        if (main->runningJob() != nullptr) {
            runEnd.exec();  // the run goes on while the window handles its events
        }
    } else if (mode == QLatin1String("preview")) {
        main->previewCheck->setChecked(true);
        main->fileList->setFocus();
        main->fileList->setCurrentIndex(main->fileList->model()->index(0, 0));
        heartbeat.start();
        elapsed.start();
        for (int i = 1; i < main->fileList->model()->rowCount(); ++i) {
            QTest::qWait(150);
            QTest::keyClick(main->fileList, Qt::Key_Down);
        }
        // Until the last preview is on the screen.
        (void)QTest::qWaitFor([main] { return main->previewImage->isVisible(); }, 60000);
    } else {
        return usage();
    }
    const double seconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
    std::printf("seconds %.3f longest_gap_ms %.1f\n", seconds, heartbeat.longestMs());
    delete main;
    return 0;
}
