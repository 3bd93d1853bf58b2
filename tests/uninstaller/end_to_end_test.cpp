// Installs with scripts/install into a temporary home, then uninstalls with
// the real programs and windows: the first stage started as a process, the
// second stage as its real temporary copy, the confirmation and the
// completed dialog answered through the X server with xdotool.
#include "platform/named_event.h"
#include "platform/process_handle.h"
#include "platform/registry.h"
#include "uninstaller/second_stage.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>

namespace qbuninst {
namespace {

using platform::RegistryRoot;

constexpr int kTimeoutMs = 60000;
const QString kWindowName = QStringLiteral("^Quillbay Uninstaller$");

// Polls `condition` every 50 ms until it holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = kTimeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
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

QStringList visibleUninstallerWindows() {
    return run("xdotool", {"search", "--onlyvisible", "--name", kWindowName})
        .split(u'\n', Qt::SkipEmptyParts);
}

void pressKey(const QString& window, const QString& key) {
    run("xdotool", {"windowfocus", "--sync", window});
    run("xdotool", {"key", key});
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
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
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

class EndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (qEnvironmentVariable("DISPLAY").isEmpty()) {
            GTEST_SKIP() << "needs an X display (scripts/test runs it under xvfb-run)";
        }
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) {
            GTEST_SKIP() << "needs xdotool";
        }
        ASSERT_TRUE(root.isValid());
        home = root.filePath("home");
        ASSERT_TRUE(QDir().mkpath(home + "/Pictures"));
        ASSERT_TRUE(QDir().mkpath(root.filePath("run")));
        QFile::setPermissions(root.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath("run")));
        qputenv(platform::kRegistryFolderVariable, QFile::encodeName(root.filePath("registry")));
        qputenv("KOBARU_BUILD", KOBARU_BUILD_DIR);
        prefix = root.filePath("opt dir/kobaru");
        registry.emplace();
    }

    QTemporaryDir root;
    QString home;
    QString prefix;
    std::optional<platform::Registry> registry;  // made once the store's folder is set
};

TEST_F(EndToEndTest, InstallRunUninstallLeavesTheMachineAsItWas) {
    const QStringList before = treeOf(root.path());

    // Install, then "start Kobaru once": it stores its settings.
    QProcess install;
    install.start(QStringLiteral(KOBARU_SOURCE_DIR "/scripts/install"), {"--prefix", prefix});
    ASSERT_TRUE(install.waitForFinished(kTimeoutMs));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const QString installedUninstaller = prefix + "/bin/qbuninst";
    ASSERT_TRUE(QFile::exists(installedUninstaller));
    ASSERT_TRUE(QFile::exists(home + "/.local/share/applications/Kobaru/kobaru-uninstall.desktop"));
    const QString entry = kUninstallRoot + "\\Kobaru";
    ASSERT_TRUE(registry->openKey(RegistryRoot::LocalMachine, entry).has_value());
    registry
        ->openKey(RegistryRoot::CurrentUser, "Software\\Tessaline\\Kobaru",
                  platform::Registry::OpenMode::CreateIfMissing)
        ->writeInteger("Quality", 80);

    // The first stage, as the menu entry starts it.
    QProcess firstStage;
    firstStage.start(installedUninstaller, {"/s"});
    ASSERT_TRUE(firstStage.waitForStarted());
    const pid_t firstPid = static_cast<pid_t>(firstStage.processId());

    QStringList windows;
    ASSERT_TRUE(waitFor([&] { return !(windows = visibleUninstallerWindows()).isEmpty(); }))
        << "no confirmation box";
    const QString confirmation = windows.first();
    // The second stage runs: it is the first stage's child.
    const pid_t secondPid = childOf(firstPid);
    ASSERT_GT(secondPid, 0);
    // Hold the first stage so that its end can be observed after the dialog.
    ::kill(firstPid, SIGSTOP);
    pressKey(confirmation, "alt+y");

    QString dialog;
    ASSERT_TRUE(waitFor([&] {
        const QStringList now = visibleUninstallerWindows();
        for (const QString& window : now) {
            if (window != confirmation) {
                dialog = window;
            }
        }
        return !dialog.isEmpty();
    })) << "no progress dialog";

    // Enter and Escape are ignored while the phases run; once completed,
    // Enter closes the dialog. A dialog closed early would leave the run
    // uncompleted, and the checks below would fail.
    int presses = 0;
    ASSERT_TRUE(waitFor([&] {
        pressKey(dialog, (++presses % 2) ? "Escape" : "Return");
        return !visibleUninstallerWindows().contains(dialog);
    })) << "the completed dialog did not close";
    EXPECT_GT(presses, 5) << "the dialog closed while the phases ran";

    // The second stage has released the first stage, which is held: its
    // program file and the uninstall entry must wait for its end.
    ASSERT_TRUE(waitFor([] {
        platform::NamedEvent event;
        return event.open(kSyncEventName) && event.isSet();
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
    EXPECT_FALSE(registry->openKey(RegistryRoot::CurrentUser, "Software\\Tessaline\\Kobaru"))
        << "the settings went in the registry phase";

    ::kill(firstPid, SIGCONT);
    ASSERT_TRUE(firstStage.waitForFinished(kTimeoutMs));
    EXPECT_EQ(firstStage.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(firstStage.exitCode(), 0);
    const platform::ProcessHandle second = platform::ProcessHandle::open(secondPid);
    second.waitForEnd();

    EXPECT_FALSE(registry->openKey(RegistryRoot::LocalMachine, entry).has_value());
    EXPECT_FALSE(QFile::exists(installedUninstaller));
    // The data file and the copy are gone from the private temporary folder.
    EXPECT_TRUE(treeOf(root.filePath("run/kobaru")).isEmpty());
    QStringList after = treeOf(root.path());
    after.removeAll("run/kobaru");
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const QString& path) { return path.startsWith("registry"); }),
                after.end());
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace qbuninst
