// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package as a user gets it: the files it holds, its programs run
// from the unpacked package (make_package.sh builds and unpacks it before
// these tests), and the same files from a plain "cmake --install".
#include "core/formats/photo_image.h"
#include "process_waits.h"
#include "test_pictures.h"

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

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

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

TEST(Package, HoldsTheProgramsAndWhatTheyNeed) {
    QStringList expected = {
        u"usr/bin/kobaru"_s,
        u"usr/bin/kobaru-batch"_s,
        QStringLiteral("usr/lib/mime/packages/" KOBARU_APP_ID),
        QStringLiteral("usr/share/applications/" KOBARU_APP_ID ".desktop"),
        u"usr/share/bash-completion/completions/kobaru-batch"_s,
        u"usr/share/doc/kobaru/changelog.gz"_s,
        u"usr/share/doc/kobaru/copyright"_s,
        u"usr/share/icons/hicolor/128x128/apps/kobaru.png"_s,
        u"usr/share/icons/hicolor/32x32/apps/kobaru.png"_s,
        u"usr/share/icons/hicolor/48x48/apps/kobaru.png"_s,
        u"usr/share/icons/hicolor/scalable/apps/kobaru.svg"_s,
        u"usr/share/lintian/overrides/kobaru"_s,
        u"usr/share/man/man1/kobaru-batch.1.gz"_s,
        u"usr/share/man/man1/kobaru.1.gz"_s,
        QStringLiteral("usr/share/metainfo/" KOBARU_APP_ID ".metainfo.xml"),
    };
    for (const QString& page :
         QDir(QStringLiteral(KOBARU_SOURCE_DIR "/packaging/help")).entryList(QDir::Files)) {
        expected.append(u"usr/share/kobaru/help/"_s + page);
    }
    expected.sort();
    EXPECT_EQ(filesBelow(kRoot), expected);

    const QString desktop = QString::fromUtf8(
        readFile(kRoot + QStringLiteral("/usr/share/applications/" KOBARU_APP_ID ".desktop")));
    EXPECT_TRUE(desktop.contains(u"\nExec=kobaru %F\n"_s));
    EXPECT_TRUE(desktop.contains(u"\nMimeType=image/jpeg;image/heic;image/heif;image/avif;"
                                "image/png;image/webp;image/tiff;image/gif;image/bmp;\n"_s));

    // The libraries the programs link, and libheif, which they load only
    // when a HEIF photo comes: without it installed, HEIC files would fail.
    const QString depends = QString::fromUtf8(readFile(kRoot + u"/../depends"_s));
    for (const QString& library : {u"libheif1 (>= 1.15)"_s, u"libjpeg62-turbo"_s, u"libexiv2-27"_s,
                                   u"libqt6widgets6"_s}) {
        EXPECT_TRUE(depends.contains(library)) << library.toStdString() << " in " << depends.toStdString();
    }
    // Only Qt's public interface: no dependency pins one Qt build.
    EXPECT_FALSE(depends.contains(u"qt6-base-abi"_s)) << depends.toStdString();
}

// The licence travels with the programs: the Debian copyright names it for
// Kobaru and the libraries it links, and the help gives the acknowledgement
// that libjpeg's licence asks of its documentation.
TEST(Package, CarriesTheLicenceAndTheJpegGroupsAcknowledgement) {
    const QString copyright =
        QString::fromUtf8(readFile(kRoot + u"/usr/share/doc/kobaru/copyright"_s));
    EXPECT_TRUE(copyright.startsWith(
        u"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"_s));
    EXPECT_TRUE(copyright.contains(u"\nFiles: *\n"_s));
    EXPECT_TRUE(copyright.contains(u"\nLicense: GPL-3+\n"_s));
    for (const QString& library : {u"Qt 6"_s, u"Exiv2"_s, u"libjpeg-turbo"_s, u"libheif"_s,
                                   u"libpng"_s, u"libwebp"_s, u"libtiff"_s, u"giflib"_s,
                                   u"stb_image"_s}) {
        EXPECT_TRUE(copyright.contains(library)) << library.toStdString();
    }
    const QString help =
        QString::fromUtf8(readFile(kRoot + u"/usr/share/kobaru/help/index.html"_s));
    EXPECT_TRUE(help.contains(u"based in part on the work of the Independent JPEG Group"_s));
    const QString metadata = QString::fromUtf8(
        readFile(kRoot + QStringLiteral("/usr/share/metainfo/" KOBARU_APP_ID ".metainfo.xml")));
    EXPECT_TRUE(metadata.contains(u"<project_license>GPL-3.0-or-later</project_license>"_s));
}

// The programs find their files relative to themselves: no path of the
// machine that built them is compiled in.
TEST(Package, ProgramsHoldNoPathOfTheBuildMachine) {
    for (const char* program : {"kobaru", "kobaru-batch"}) {
        const QByteArray bytes = readFile(kRoot + u"/usr/bin/"_s + QLatin1StringView(program));
        ASSERT_FALSE(bytes.isEmpty()) << program;
        EXPECT_FALSE(bytes.contains(KOBARU_SOURCE_DIR)) << program;
        EXPECT_FALSE(bytes.contains(KOBARU_BUILD_DIR)) << program;
    }
}

TEST(Package, PackagedBatchConvertsAPhoto) {
    const QString batch = kRoot + u"/usr/bin/kobaru-batch"_s;
    EXPECT_EQ(outputOf(batch, {u"--version"_s}), QStringLiteral("kobaru-batch " KOBARU_VERSION));

    QTemporaryDir dir;
    QString photo;
    const QStringList photos =
        QDir(QStringLiteral(KOBARU_BUILD_DIR "/photos")).entryList({u"*.jpg"_s}, QDir::Files);
    if (photos.isEmpty()) {
        photo = dir.filePath(u"photo.jpg"_s);
        writeFile(photo, jpegOf(gradientPicture(640, 480)));
    } else {
        photo = QStringLiteral(KOBARU_BUILD_DIR "/photos/") + photos.first();
    }
    QProcess process;
    process.start(batch, {u"--size"_s, u"200"_s, u"-o"_s, dir.path(), photo});
    ASSERT_TRUE(process.waitForFinished(kTimeoutMs));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QString output =
        dir.filePath(QFileInfo(photo).completeBaseName() + u"-s."_s + QFileInfo(photo).suffix());
    PhotoImage written;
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
    if (QStandardPaths::findExecutable(u"xdotool"_s).isEmpty()) {
        GTEST_SKIP() << "needs xdotool";
    }
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"KOBARU_REGISTRY_DIR"_s, home.filePath(u"registry"_s));
    environment.remove(u"XDG_CONFIG_HOME"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    QProcess kobaru;
    kobaru.setProcessEnvironment(environment);
    kobaru.start(kRoot + u"/usr/bin/kobaru"_s);
    ASSERT_TRUE(kobaru.waitForStarted());
    const QString pid = QString::number(kobaru.processId());
    const auto windowNamed = [&](const QString& name) {
        return outputOf(u"xdotool"_s,
                        {u"search"_s, u"--onlyvisible"_s, u"--pid"_s, pid, u"--name"_s, name})
            .section(u'\n', 0, 0);
    };

    QString main;
    ASSERT_TRUE(waitFor([&] { return !(main = windowNamed(u"^Kobaru$"_s)).isEmpty(); }))
        << "no main window";
    outputOf(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, main});
    outputOf(u"xdotool"_s, {u"key"_s, u"F1"_s});
    QString help;
    ASSERT_TRUE(waitFor([&] { return !(help = windowNamed(u"^Kobaru ヘルプ$"_s)).isEmpty(); }))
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
                  {u"--install"_s, QStringLiteral(KOBARU_BUILD_DIR), u"--prefix"_s, prefix.path()});
    ASSERT_TRUE(install.waitForFinished(kTimeoutMs));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const QStringList installed = filesBelow(prefix.path());
    for (const QString& file : filesBelow(kRoot + u"/usr"_s)) {
        EXPECT_TRUE(installed.contains(file)) << file.toStdString();
    }
    EXPECT_TRUE(installed.contains(u"bin/qbuninst"_s));
    EXPECT_TRUE(installed.contains(u"share/doc/kobaru/COPYING"_s)) << "the licence's text";
}

}  // namespace
}  // namespace kobaru
