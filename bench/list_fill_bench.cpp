// SPDX-License-Identifier: GPL-3.0-or-later
// Fills the real main window's list (offscreen) with many loose files, as a
// drop of that many files from a file manager does, and measures how long
// it takes and how long the interface thread went without handling events.
//
//   list_fill_bench [COUNT [PAIRS]]       100000 files, 7 pairs by default
//
// The fill runs from the drop (its addresses read as a file manager hands
// them over) until the view has painted the full list: the names sorted,
// the state's entries made, the model reset, the view laid out and painted.
// Each fill is paired with a yardstick run just before it, std::stable_sort
// of the same names with the list's comparison alone; the median of the
// pairs' ratios is printed, and the longest pause of the interface thread
// over all fills (a 2 ms heartbeat timer). Then, on the full list, the
// longest pause of 全選択, 全解除 and of toggling サブフォルダも含める twice
// (each listing the folder again, in the background, until painted).
//
// The files are made empty in a temporary folder; the settings go to a
// temporary registry folder.
#include "files/directory_search.h"
#include "files/memory_reuse.h"
#include "heartbeat.h"
#include "store/registry.h"
#include "ui/main_form.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using kobaru::bench::Heartbeat;

// Names as cameras, phones and people give them, in no order.
QStringList photoNames(int count) {
    static const char* const stems[] = {"IMG_%1", "DSC%1", "P%1", "写真 %1", "img_%1",
                                        "Screenshot %1", "PXL_2026%1", "photo(%1)"};
    static const char* const extensions[] = {".jpg", ".JPG", ".jpg", ".Jpg"};
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        names.append(QString::fromUtf8(stems[i % 8]).arg(i, 6, 10, QLatin1Char('0')) +
                     QLatin1String(extensions[(i / 8) % 4]));
    }
    std::shuffle(names.begin(), names.end(), std::mt19937(2026));
    return names;
}

// A drop's data as another program hands it over: the addresses as bytes,
// read into URLs only when the window asks for them.
class DroppedAddresses : public QMimeData {
  public:
    explicit DroppedAddresses(const QByteArray& addresses) : addresses(addresses) {}
    QStringList formats() const override { return {kUriList}; }
    bool hasFormat(const QString& format) const override { return format == kUriList; }

  protected:
    QVariant retrieveData(const QString& format, QMetaType) const override {
        return format == kUriList ? QVariant(addresses) : QVariant();
    }

  private:
    static inline const QString kUriList = QStringLiteral("text/uri-list");
    QByteArray addresses;
};

// The view has painted the list with `rows` entries.
class PaintWatch : public QObject {
  public:
    PaintWatch(QListView* list) : list(list) { list->viewport()->installEventFilter(this); }
    // Runs `action` in the event loop and returns once the list is painted
    // with `rows` entries.
    void runUntilPainted(const std::function<void()>& action, int rows) {
        wanted = rows;
        QEventLoop loop;
        done = [&loop] { QTimer::singleShot(0, &loop, &QEventLoop::quit); };
        QTimer::singleShot(0, action);
        loop.exec();
        done = nullptr;
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && done && list->model()->rowCount() == wanted) {
            done();
        }
        return false;
    }

  private:
    QListView* list;
    int wanted = 0;
    std::function<void()> done;
};

// The longest pause of the interface thread while `action` runs in its
// event loop and whatever it posts is handled.
double longestPauseOf(const std::function<void()>& action) {
    Heartbeat heartbeat;
    heartbeat.start();
    QTimer::singleShot(20, action);
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    return heartbeat.longestMs();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double msSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    platform::keepFreedMemoryForReuse();  // as kobaru's own main does
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int count = args.size() > 1 ? args[1].toInt() : 100000;
    const int pairs = args.size() > 2 ? args[2].toInt() : 7;
    if (count < 1 || pairs < 1) {
        std::fprintf(stderr, "usage: list_fill_bench [COUNT [PAIRS]]\n");
        return 2;
    }
    QTemporaryDir registryFolder;
    QTemporaryDir photos;
    qputenv(platform::kRegistryFolderVariable, registryFolder.path().toUtf8());

    const QStringList names = photoNames(count);
    QByteArray addresses;  // text/uri-list, as a file manager hands a drop over
    for (const QString& name : names) {
        const QString path = photos.filePath(name);
        QFile(path).open(QIODevice::WriteOnly);
        addresses += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    }

    platform::Registry registry;
    auto* main = new kobaru::TMainForm({&registry, {}});
    main->show();
    QTest::qWait(200);  // let the window settle before measuring
    PaintWatch painted(main->fileList);
    const auto drop = [main, &addresses] {
        const DroppedAddresses data(addresses);
        QDragEnterEvent enter(QPoint(80, 150), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(main, &enter);
        QDropEvent release(QPointF(80, 150), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(main, &release);
    };

    std::vector<double> fills, yardsticks, ratios;
    double longestFillPause = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        painted.runUntilPainted(
            [main] {
                main->setState(kobaru::ToolState());
                main->fileList->viewport()->update();
            },
            0);

        QStringList sorted = names;
        QElapsedTimer yardstick;
        yardstick.start();
        std::stable_sort(sorted.begin(), sorted.end(), platform::fileListLess);
        yardsticks.push_back(msSince(yardstick));

        Heartbeat heartbeat;
        heartbeat.start();
        QElapsedTimer fill;
        fill.start();
        painted.runUntilPainted(drop, count);
        fills.push_back(msSince(fill));
        longestFillPause = std::max(longestFillPause, heartbeat.longestMs());
        ratios.push_back(fills.back() / yardsticks.back());
    }
    std::printf("%d files, median of %d pairs: fill %.0f ms, yardstick (the sort alone) %.0f ms, "
                "ratio %.2f\n",
                count, pairs, median(fills), median(yardsticks), median(ratios));
    std::printf("longest pause of the interface thread: fill %.1f ms", longestFillPause);
    std::printf(", 全選択 %.1f ms", longestPauseOf([main] { main->tickAllButton->click(); }));
    std::printf(", 全解除 %.1f ms", longestPauseOf([main] { main->untickAllButton->click(); }));
    double toggle = 0;
    for (int i = 0; i < 2; ++i) {
        Heartbeat heartbeat;
        heartbeat.start();
        painted.runUntilPainted([main] { main->subFoldersAction->trigger(); }, count);
        toggle = std::max(toggle, heartbeat.longestMs());
    }
    std::printf(", サブフォルダも含める %.1f ms\n", toggle);
    delete main;
    return 0;
}
