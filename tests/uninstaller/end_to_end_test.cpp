// SPDX-License-Identifier: GPL-3.0-or-later
// Installs with scripts/install into a temporary home, then uninstalls with
// the real programs and windows: the first stage started as a process, the
// second stage as its real temporary copy, the confirmation and the
// completed dialog answered through the X server with xdotool.
#include "process_waits.h"
#include "processes/named_event.h"
#include "processes/process_handle.h"
#include "qstring_printer.h"
#include "store/registry.h"
#include "uninstaller/second_stage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <semaphore.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <csignal>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

using kobaru::testing::outputOf;
using kobaru::testing::waitFor;
using platform::RegistryRoot;

constexpr int kTimeoutMs = 60000;
const QString kWindowName = QStringLiteral("^Quillbay Uninstaller$");

void pressKey(const QString& window, const QString& key) {
    outputOf(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, window});
    outputOf(u"xdotool"_s, {u"key"_s, key});
}

// Every file and folder below `root`, relative to it.
QStringList treeOf(const QString& root) {
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        entries.append(QDir(root).relativeFilePath(it.next()));
    }
    entries.sort();
    return entries;
}

QByteArray readProc(pid_t pid, const char* file) {
    QFile proc(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    return proc.open(QIODevice::ReadOnly) ? proc.readAll() : QByteArray();
}

// The first process whose parent is `parent`, or 0.
pid_t childOf(pid_t parent) {
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const pid_t pid = entry.toInt(&isNumber);
        const QByteArray stat = isNumber ? readProc(pid, "stat") : QByteArray();
        // "pid (name) state ppid …": the name may hold blanks and ")".
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == parent) {
            return pid;
        }
    }
    return 0;
}

// The second stage's windows, as a user answers them: Yes in the
// confirmation box, then the completed dialog closed with Enter. Enter and
// Escape are ignored while the phases run, so they are pressed until the
// dialog goes; a dialog closed early would leave the run uncompleted.
class SecondStageUser {
  public:
    // The handle is taken while the process runs, so that its end can be
    // awaited even once its id is free again.
    explicit SecondStageUser(pid_t pid) : pid_(pid), process_(platform::ProcessHandle::open(pid)) {}

    // The second stage removes the last files, the private temporary
    // folder among them, after its dialog has closed and its first stage
    // has ended: the run is over only when the process is.
    bool waitForEnd() const { return process_.isValid() && process_.waitForEnd(kTimeoutMs); }

    // Waits until the confirmation box shows: the second stage has then
    // opened the uninstall entry, which a run that was let go on first
    // would take away.
    bool waitForConfirmation() {
        if (!confirmation_.isEmpty()) {
            return true;
        }
        QStringList windows;
        if (!waitFor([&] { return !(windows = ownWindows()).isEmpty(); })) {
            return false;
        }
        confirmation_ = windows.first();
        return true;
    }

    // Answers Yes until the box has gone: a key pressed while another
    // window takes the focus (the other uninstaller's box, when two run)
    // goes to that window instead.
    bool confirm() {
        if (!waitForConfirmation()) {
            return false;
        }
        return waitFor([&] {
            pressKey(confirmation_, u"alt+y"_s);
            return !ownWindows().contains(confirmation_);
        });
    }

    // The number of key presses it took; 0 when the dialog did not close.
    // That the dialog ignores them while the phases run is the window
    // test's to show: here a press taken during the phases would cut the
    // run short, and the clean-up at its end would then be missing.
    int closeWhenCompleted() {
        QString dialog;
        const bool shown = waitFor([&] {
            for (const QString& window : ownWindows()) {
                if (window != confirmation_) {
                    dialog = window;
                }
            }
            return !dialog.isEmpty();
        });
        int presses = 0;
        const bool closed = shown && waitFor([&] {
                                pressKey(dialog, (++presses % 2) ? u"Escape"_s : u"Return"_s);
                                return !ownWindows().contains(dialog);
                            });
        return closed ? presses : 0;
    }

  private:
    // The shown windows of this process with the uninstaller's caption.
    // --all: xdotool's default takes a window that meets any one condition,
    // so the caption alone would bring in every uninstaller's windows, the
    // other run's or those an earlier test left.
    QStringList ownWindows() const {
        return outputOf(u"xdotool"_s, {u"search"_s, u"--all"_s, u"--onlyvisible"_s, u"--pid"_s,
                                       QString::number(pid_), u"--name"_s, kWindowName})
            .split(u'\n', Qt::SkipEmptyParts);
    }

    pid_t pid_;
    platform::ProcessHandle process_;
    QString confirmation_;
};

// A temporary machine: home, registry store, private temporary folder.
class InstalledMachineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        home = root.filePath(u"home"_s);
        ASSERT_TRUE(QDir().mkpath(home + u"/Pictures"_s));
        ASSERT_TRUE(QDir().mkpath(root.filePath(u"run"_s)));
        QFile::setPermissions(root.filePath(u"run"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath(u"run"_s)));
        qputenv(platform::kRegistryFolderVariable, QFile::encodeName(root.filePath(u"registry"_s)));
        qputenv("KOBARU_INSTALL_BUILD", KOBARU_BUILD_DIR);
        prefix = root.filePath(u"opt dir/kobaru"_s);
        registry.emplace();
    }

    void install() {
        QProcess script;
        script.start(QStringLiteral(KOBARU_SOURCE_DIR "/scripts/install"), {u"--prefix"_s, prefix});
        ASSERT_TRUE(script.waitForFinished(kTimeoutMs));
        ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    }

    // Kobaru run once: it stores its settings.
    void storeSettings() {
        registry
            ->openKey(RegistryRoot::CurrentUser, u"Software\\Tessaline\\Kobaru"_s,
                      platform::Registry::OpenMode::CreateIfMissing)
            ->writeInteger(u"Quality"_s, 80);
    }

    // Starts the installed uninstaller as the menu entry does; its second
    // stage is its child once the confirmation box shows. Should this test
    // program be killed (a test's time limit), the first stage goes with it,
    // a held one too, and its second stage is no longer kept waiting.
    void startFirstStage(QProcess& firstStage) {
        firstStage.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        firstStage.start(prefix + u"/bin/qbuninst"_s, {u"/s"_s});
        ASSERT_TRUE(firstStage.waitForStarted());
    }

    pid_t secondStageOf(const QProcess& firstStage) {
        pid_t pid = 0;
        waitFor([&] { return (pid = childOf(static_cast<pid_t>(firstStage.processId()))) > 0; });
        secondStages_.push_back(platform::ProcessHandle::open(pid));
        return pid;
    }

    QString privateFolder() const { return root.filePath(u"run/kobaru"_s); }

    // A failed test leaves nothing running for the next one: no second
    // stage with its windows, holding the event of its private folder. (The
    // first stages are the QProcess objects', killed when they go, held
    // ones too.) The event of a killed run is then no one's any more.
    void TearDown() override {
        for (const platform::ProcessHandle& secondStage : secondStages_) {
            if (!secondStage.hasEnded()) {
                ::kill(secondStage.pid(), SIGKILL);
                secondStage.waitForEnd(kTimeoutMs);
            }
        }
        const QString event = syncEventNameFor(privateFolder());
        ::sem_unlink(platform::NamedEvent::systemName(event).constData());
        ::shm_unlink(platform::NamedEvent::holdersName(event).constData());
    }

    // The whole tree below the temporary root, registry store and the
    // private temporary folder included; one path a line.
    std::string machine() const { return treeOf(root.path()).join(u'\n').toStdString(); }

    QTemporaryDir root;
    QString home;
    QString prefix;
    std::optional<platform::Registry> registry;  // made once the store's folder is set

  private:
    std::vector<platform::ProcessHandle> secondStages_;
};

class EndToEndTest : public InstalledMachineTest {
  protected:
    void SetUp() override {
        if (qEnvironmentVariable("DISPLAY").isEmpty()) {
            GTEST_SKIP() << "needs an X display (scripts/test runs it under xvfb-run)";
        }
        if (QStandardPaths::findExecutable(u"xdotool"_s).isEmpty()) {
            GTEST_SKIP() << "needs xdotool";
        }
        InstalledMachineTest::SetUp();
    }
};

TEST_F(EndToEndTest, InstallRunUninstallLeavesTheMachineAsItWas) {
    const std::string before = machine();

    install();
    const QString installedUninstaller = prefix + u"/bin/qbuninst"_s;
    ASSERT_TRUE(QFile::exists(installedUninstaller));
    ASSERT_TRUE(
        QFile::exists(home + u"/.local/share/applications/Kobaru/kobaru-uninstall.desktop"_s));
    // One menu entry for Kobaru, named as the window names its entry, which
    // "Open with" offers for JPEG photos at once, after the other
    // applications that open them.
    const QString applications = home + u"/.local/share/applications"_s;
    const QString menuEntry = QStringLiteral(KOBARU_APP_ID ".desktop");
    EXPECT_EQ(QDir(applications).entryList({u"*.desktop"_s}, QDir::Files), QStringList{menuEntry});
    if (!QStandardPaths::findExecutable(u"update-desktop-database"_s).isEmpty()) {
        QFile cache(applications + u"/mimeinfo.cache"_s);
        ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
        const QString jpeg =
            QString::fromUtf8(cache.readAll()).split(u'\n').filter(u"image/jpeg="_s).value(0);
        EXPECT_TRUE(jpeg.endsWith(menuEntry + u';')) << jpeg.toStdString();
    }
    // The programs are installed without their symbols.
    for (const QString& program : {u"kobaru"_s, u"kobaru-batch"_s, u"qbuninst"_s}) {
        const QString sections =
            outputOf(u"readelf"_s, {u"-S"_s, u"-W"_s, prefix + u"/bin/"_s + program});
        EXPECT_TRUE(sections.contains(u".text"_s)) << program.toStdString();
        EXPECT_FALSE(sections.contains(u".symtab"_s)) << program.toStdString();
        EXPECT_FALSE(sections.contains(u".debug_"_s)) << program.toStdString();
    }
    const QString entry = kUninstallRoot + u"\\Kobaru"_s;
    ASSERT_TRUE(registry->openKey(RegistryRoot::LocalMachine, entry).has_value());
    EXPECT_EQ(registry->openKey(RegistryRoot::LocalMachine, entry)->readString(u"DisplayVersion"_s),
              QStringLiteral(KOBARU_VERSION));
    storeSettings();

    QProcess firstStage;
    startFirstStage(firstStage);
    const pid_t firstPid = static_cast<pid_t>(firstStage.processId());
    const pid_t secondPid = secondStageOf(firstStage);
    ASSERT_GT(secondPid, 0);
    SecondStageUser user(secondPid);
    // Hold the first stage so that its end can be observed after the dialog.
    ::kill(firstPid, SIGSTOP);
    ASSERT_TRUE(user.confirm()) << "no confirmation box";
    ASSERT_GT(user.closeWhenCompleted(), 0) << "the completed dialog did not close";

    // The second stage has released the first stage, which is held: its
    // program file and the uninstall entry must wait for its end.
    ASSERT_TRUE(waitFor([&] {
        platform::NamedEvent event;
        return event.open(syncEventNameFor(privateFolder())) && event.isSet();
    }));
    const QByteArray syscall = readProc(secondPid, "syscall");
    if (!syscall.isEmpty()) {
        // Wait until the second stage sleeps in its wait (poll or ppoll).
        waitFor(
            [&] {
                const QByteArray number = readProc(secondPid, "syscall").split(' ').value(0);
                return number == "7" || number == "271" || number.isEmpty();
            },
            10000);
    }
    EXPECT_TRUE(QFile::exists(installedUninstaller));
    EXPECT_TRUE(registry->openKey(RegistryRoot::LocalMachine, entry).has_value());
    EXPECT_FALSE(registry->openKey(RegistryRoot::CurrentUser, u"Software\\Tessaline\\Kobaru"_s))
        << "the settings went in the registry phase";

    ::kill(firstPid, SIGCONT);
    ASSERT_TRUE(firstStage.waitForFinished(kTimeoutMs));
    EXPECT_EQ(firstStage.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(firstStage.exitCode(), 0);
    const platform::ProcessHandle second = platform::ProcessHandle::open(secondPid);
    ASSERT_TRUE(second.waitForEnd(kTimeoutMs));

    EXPECT_FALSE(registry->openKey(RegistryRoot::LocalMachine, entry).has_value());
    EXPECT_FALSE(QFile::exists(installedUninstaller));
    // The data file and the copy are gone from the private temporary folder.
    EXPECT_TRUE(treeOf(privateFolder()).isEmpty());
    // The registry store's keys, files and folder went with the rest.
    EXPECT_EQ(machine(), before);
}

// Installing twice into the same place: the second installation finds the
// folders and keys the first one made, and still takes them away.
TEST_F(EndToEndTest, ReinstallThenUninstallLeavesNothing) {
    const std::string before = machine();
    install();
    storeSettings();
    install();

    QProcess firstStage;
    startFirstStage(firstStage);
    SecondStageUser user(secondStageOf(firstStage));
    ASSERT_TRUE(user.confirm()) << "no confirmation box";
    ASSERT_GT(user.closeWhenCompleted(), 0) << "the completed dialog did not close";
    ASSERT_TRUE(firstStage.waitForFinished(kTimeoutMs));
    ASSERT_TRUE(user.waitForEnd()) << "the second stage did not end";
    EXPECT_EQ(machine(), before);
}

// The uninstall entry started twice: both first stages wait on the one
// event, and both runs finish.
TEST_F(EndToEndTest, TwoUninstallersAtOnceBothFinish) {
    const std::string before = machine();
    install();
    storeSettings();

    QProcess firstStages[2];
    for (QProcess& firstStage : firstStages) {
        startFirstStage(firstStage);
    }
    std::vector<SecondStageUser> users;
    for (const QProcess& firstStage : firstStages) {
        const pid_t pid = secondStageOf(firstStage);
        ASSERT_GT(pid, 0);
        users.emplace_back(pid);
    }
    // Both ask before either is answered: on a loaded machine the second
    // could otherwise start only after the first had removed everything,
    // and rightly find nothing to uninstall.
    for (SecondStageUser& user : users) {
        ASSERT_TRUE(user.waitForConfirmation()) << "no confirmation box";
    }
    for (SecondStageUser& user : users) {
        ASSERT_TRUE(user.confirm()) << "no confirmation box";
    }
    for (SecondStageUser& user : users) {
        ASSERT_GT(user.closeWhenCompleted(), 0) << "a completed dialog did not close";
    }
    for (QProcess& firstStage : firstStages) {
        EXPECT_TRUE(firstStage.waitForFinished(kTimeoutMs)) << "a first stage still waits";
    }
    for (const SecondStageUser& user : users) {
        ASSERT_TRUE(user.waitForEnd()) << "a second stage did not end";
    }
    EXPECT_EQ(machine(), before);
}

// Kobaru is offered beside the viewer the user had, which stays the
// default for its types, whether it was the default by being the system's
// application for them or chosen with xdg-mime (as desktops look it up
// when none is chosen: the user's applications folder first).
class DefaultViewerTest : public InstalledMachineTest {
  protected:
    void SetUp() override {
        for (const char* tool : {"xdg-mime", "update-desktop-database"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                GTEST_SKIP() << "needs " << tool << " (scripts/setup installs it)";
            }
        }
        InstalledMachineTest::SetUp();
        savedPath_ = qgetenv("PATH");
        savedDataDirs_ = qgetenv("XDG_DATA_DIRS");
        const QString bin = root.filePath(u"bin"_s);
        writeExecutable(bin + u"/viewer"_s);
        qputenv("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
        const QString system = root.filePath(u"system"_s);
        writeText(system + u"/applications/viewer.desktop"_s,
                  "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n"
                  "MimeType=image/jpeg;image/png;\n");
        outputOf(u"update-desktop-database"_s, {system + u"/applications"_s});
        qputenv("XDG_DATA_DIRS", QFile::encodeName(system));
        // xdg-mime's own lookup, not a desktop's tool.
        for (const char* variable : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                     "GNOME_DESKTOP_SESSION_ID"}) {
            qunsetenv(variable);
        }
    }

    void TearDown() override {
        if (!savedPath_.isEmpty()) {
            qputenv("PATH", savedPath_);
            qputenv("XDG_DATA_DIRS", savedDataDirs_);
        }
        InstalledMachineTest::TearDown();
    }

    static void writeText(const QString& path, const QByteArray& text) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    static void writeExecutable(const QString& path) {
        writeText(path, "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    static QString defaultFor(const QString& type) {
        return outputOf(u"xdg-mime"_s, {u"query"_s, u"default"_s, type});
    }

    void expectTheViewerStaysTheDefault() {
        const QString menuEntry = QStringLiteral(KOBARU_APP_ID ".desktop");
        for (const QString& type : {u"image/jpeg"_s, u"image/png"_s}) {
            ASSERT_EQ(defaultFor(type), u"viewer.desktop"_s) << "before, " << type.toStdString();
        }
        install();
        const QString cache =
            QString::fromUtf8(contentsOf(home + u"/.local/share/applications/mimeinfo.cache"_s));
        for (const QString& type : {u"image/jpeg"_s, u"image/png"_s}) {
            EXPECT_EQ(defaultFor(type), u"viewer.desktop"_s) << type.toStdString();
            EXPECT_TRUE(cache.contains(type + u"=viewer.desktop;"_s + menuEntry + u';'))
                << "offered under Open with: " << cache.toStdString();
        }
    }

    static QByteArray contentsOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QByteArray savedPath_;
    QByteArray savedDataDirs_;
};

TEST_F(DefaultViewerTest, TheSystemsViewerStaysTheDefault) {
    expectTheViewerStaysTheDefault();
}

TEST_F(DefaultViewerTest, AViewerChosenWithXdgMimeStaysTheDefault) {
    for (const QString& type : {u"image/jpeg"_s, u"image/png"_s}) {
        outputOf(u"xdg-mime"_s, {u"default"_s, u"viewer.desktop"_s, type});
    }
    expectTheViewerStaysTheDefault();
}

// Without a display (a session over ssh): qbuninst answers --help, and
// "/s" asks on the terminal, then removes the installation, saying what it
// removed.
class WithoutADisplayTest : public InstalledMachineTest {
  protected:
    static QProcessEnvironment withoutADisplay() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(variable));
        }
        return environment;
    }

    // Runs "qbuninst /s", answering `answer`; the output of both stages
    // once the second has ended.
    QString uninstallAnswering(const QByteArray& answer) {
        QProcess firstStage;
        firstStage.setProcessEnvironment(withoutADisplay());
        startFirstStage(firstStage);
        const platform::ProcessHandle secondStage =
            platform::ProcessHandle::open(secondStageOf(firstStage));
        EXPECT_TRUE(secondStage.isValid()) << "no second stage";
        firstStage.write(answer);
        firstStage.closeWriteChannel();
        EXPECT_TRUE(firstStage.waitForFinished(kTimeoutMs));
        EXPECT_EQ(firstStage.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(firstStage.exitCode(), 0);
        EXPECT_TRUE(secondStage.isValid() && secondStage.waitForEnd(kTimeoutMs));
        return QString::fromUtf8(firstStage.readAllStandardOutput());
    }
};

TEST_F(WithoutADisplayTest, HelpAndUninstallWorkOnTheTerminal) {
    const std::string before = machine();
    install();
    storeSettings();
    const QString uninstaller = prefix + u"/bin/qbuninst"_s;

    QProcess help;
    help.setProcessEnvironment(withoutADisplay());
    help.start(uninstaller, {u"--help"_s});
    ASSERT_TRUE(help.waitForFinished(kTimeoutMs));
    EXPECT_EQ(help.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(
        QString::fromUtf8(help.readAllStandardOutput()).startsWith(u"使い方: qbuninst /s\n"_s));

    const QString declined = uninstallAnswering("n\n");
    EXPECT_TRUE(declined.isEmpty()) << declined.toStdString();
    EXPECT_TRUE(QFile::exists(uninstaller)) << "declined, yet removed";

    const QString removed = uninstallAnswering("y\n");
    EXPECT_TRUE(removed.contains(u"ファイル "_s + prefix + u"/bin/kobaru を削除しました。\n"_s))
        << removed.toStdString();
    EXPECT_TRUE(removed.endsWith(u"Kobaru のアンインストールが完了しました。\n"_s))
        << removed.toStdString();
    EXPECT_EQ(machine(), before);
}

}  // namespace
}  // namespace qbuninst
