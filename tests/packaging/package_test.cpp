// The Debian package as a user gets it: the files it holds, its programs run
// from the unpacked package (make_package.sh builds and unpacks it before
// these tests), and the same files from a plain "cmake --install".
#include "core/jpeg_image.h"
#include "test_pictures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace kobaru {
namespace {

using namespace kobaru::testing;

const QString kRoot = QStringLiteral(KOBARU_PACKAGE_DIR "/root");
constexpr int kTimeoutMs = 60000;

// Every file below `root`, relative to it, sorted.
QStringList filesBelow(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(QDir(root).relativeFilePath(it.next()));
    }
    files.sort();
    return files;
}

bool waitFor(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(kTimeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(kTimeoutMs);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

TEST(Package, HoldsTheProgramsAndWhatTheyNeed) {
    QStringList expected = {
        "usr/bin/kobaru",
        "usr/bin/kobaru-batch",
        "usr/share/applications/" KOBARU_APP_ID ".desktop",
        "usr/share/doc/kobaru/changelog.gz",
        "usr/share/doc/kobaru/copyright",
        "usr/share/icons/hicolor/128x128/apps/kobaru.png",
        "usr/share/icons/hicolor/32x32/apps/kobaru.png",
        "usr/share/icons/hicolor/48x48/apps/kobaru.png",
        "usr/share/icons/hicolor/scalable/apps/kobaru.svg",
        "usr/share/man/man1/kobaru-batch.1.gz",
        "usr/share/man/man1/kobaru.1.gz",
        "usr/share/metainfo/" KOBARU_APP_ID ".metainfo.xml",
    };
    for (const QString& page :
         QDir(QStringLiteral(KOBARU_SOURCE_DIR "/packaging/help")).entryList(QDir::Files)) {
        expected.append("usr/share/kobaru/help/" + page);
    }
    expected.sort();
    EXPECT_EQ(filesBelow(kRoot), expected);

    const QString desktop =
        QString::fromUtf8(readFile(kRoot + "/usr/share/applications/" KOBARU_APP_ID ".desktop"));
    EXPECT_TRUE(desktop.contains("\nExec=kobaru %F\n"));
    EXPECT_TRUE(desktop.contains("\nMimeType=image/jpeg;\n"));
}

// The programs find their files relative to themselves: no path of the
// machine that built them is compiled in.
TEST(Package, ProgramsHoldNoPathOfTheBuildMachine) {
    for (const char* program : {"kobaru", "kobaru-batch"}) {
        const QByteArray bytes = readFile(kRoot + "/usr/bin/" + program);
        ASSERT_FALSE(bytes.isEmpty()) << program;
        EXPECT_FALSE(bytes.contains(KOBARU_SOURCE_DIR)) << program;
        EXPECT_FALSE(bytes.contains(KOBARU_BUILD_DIR)) << program;
    }
}

TEST(Package, PackagedBatchConvertsAPhoto) {
    const QString batch = kRoot + "/usr/bin/kobaru-batch";
    EXPECT_EQ(run(batch, {"--version"}), QStringLiteral("kobaru-batch " KOBARU_VERSION));

    QTemporaryDir dir;
    QString photo;
    const QStringList photos =
        QDir(QStringLiteral(KOBARU_BUILD_DIR "/photos")).entryList({"*.jpg"}, QDir::Files);
    if (photos.isEmpty()) {
        photo = dir.filePath("photo.jpg");
        writeFile(photo, jpegOf(gradientPicture(640, 480)));
    } else {
        photo = QStringLiteral(KOBARU_BUILD_DIR "/photos/") + photos.first();
    }
    QProcess process;
    process.start(batch, {"--size", "200", "-o", dir.path(), photo});
    ASSERT_TRUE(process.waitForFinished(kTimeoutMs));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QString output =
        dir.filePath(QFileInfo(photo).completeBaseName() + "-s." + QFileInfo(photo).suffix());
    JpegImage written;
    written.loadFromFile(output);
    EXPECT_EQ(std::max(written.width(), written.height()), 200);
}

// The packaged kobaru, started as from the menu, opens its help window with
// F1, and the window shows the contents page: a help window whose page was
// not found stays blank.
TEST(Package, PackagedKobaruShowsItsHelp) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        GTEST_SKIP() << "needs an X display (scripts/test runs the tests under xvfb-run)";
    }
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) {
        GTEST_SKIP() << "needs xdotool";
    }
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("KOBARU_REGISTRY_DIR", home.filePath("registry"));
    environment.remove("XDG_CONFIG_HOME");
    environment.remove("QT_QPA_PLATFORM");
    QProcess kobaru;
    kobaru.setProcessEnvironment(environment);
    kobaru.start(kRoot + "/usr/bin/kobaru");
    ASSERT_TRUE(kobaru.waitForStarted());
    const QString pid = QString::number(kobaru.processId());
    const auto windowNamed = [&](const char* name) {
        return run("xdotool", {"search", "--onlyvisible", "--pid", pid, "--name", name})
            .section(u'\n', 0, 0);
    };

    QString main;
    ASSERT_TRUE(waitFor([&] { return !(main = windowNamed("^Kobaru$")).isEmpty(); }))
        << "no main window";
    run("xdotool", {"windowfocus", "--sync", main});
    run("xdotool", {"key", "F1"});
    QString help;
    ASSERT_TRUE(waitFor([&] { return !(help = windowNamed("^Kobaru ヘルプ$")).isEmpty(); }))
        << "no help window";

    static int argc = 1;
    static char name[] = "package_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
    // Text drawn on the page: enough dark pixels once the page is painted.
    const auto darkPixels = [&] {
        const QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(help.toULongLong()).toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                dark += qGray(shot.pixel(x, y)) < 96 ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_TRUE(waitFor([&] { return darkPixels() > 500; })) << "the help window shows no page";

    kobaru.terminate();
    kobaru.waitForFinished(kTimeoutMs);
}

// A plain "cmake --install" into a temporary prefix installs everything the
// package holds (and more: the uninstaller for scripts/install).
TEST(Package, CMakeInstallHoldsEverythingThePackageHas) {
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral(KOBARU_CMAKE),
                  {"--install", KOBARU_BUILD_DIR, "--prefix", prefix.path()});
    ASSERT_TRUE(install.waitForFinished(kTimeoutMs));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const QStringList installed = filesBelow(prefix.path());
    for (const QString& file : filesBelow(kRoot + "/usr")) {
        EXPECT_TRUE(installed.contains(file)) << file.toStdString();
    }
    EXPECT_TRUE(installed.contains("bin/qbuninst"));
}

}  // namespace
}  // namespace kobaru
