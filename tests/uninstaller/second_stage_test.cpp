// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/second_stage.h"
#include "processes/named_event.h"
#include "registry_test_folder.h"
#include "test_files.h"
#include "uninstaller/store_registry_access.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

using platform::RegistryRoot;
using testing::writeFile;

// Records what the second stage shows, and answers the confirmation.
class FakeView : public UninstallView {
  public:
    // The brackets make an empty name visible: an entry without a DisplayName is recorded as
    // "confirm []".
    bool confirm(const QString& displayName) override {
        events.append(u"confirm ["_s + displayName + u"]"_s);
        return answerYes;
    }
    void showError(ErrorNumber number) override {
        events.append(u"error "_s + QString::number(static_cast<int>(number)));
    }
    void openProgress(const QString& displayName) override {
        events.append(u"open ["_s + displayName + u"]"_s);
        phaseStart.start();
    }
    void setMarker(int phase, MarkerState state) override {
        // Indexed by the numeric value of MarkerState, so these words must stay in the order of
        // its enumerators; a new state needs a word here, or the index runs past the end.
        static const char* const names[] = {"pending", "current", "done"};
        events.append(QStringLiteral("marker %1 %2")
                          .arg(phase)
                          .arg(QLatin1StringView(names[static_cast<int>(state)])));
    }
    // Joins the three parts with blanks into one event, so a test compares the line as a whole:
    // "ファイル", the path and "を削除しました。" become "ファイル <path> を削除しました。".
    void AppendLogLine(const QString& prefix, const QString& name,
                       const QString& resultWord) override {
        events.append(prefix + u' ' + name + u' ' + resultWord);
    }
    void pumpMessagesUntil(const QDeadlineTimer& deadline) override {
        // How long the phase stays on screen: from its marker turning
        // current to the end of the wait.
        if (!deadline.hasExpired()) {
            phaseLengths.append(phaseStart.elapsed() + deadline.remainingTime());
        }
    }
    // Returns at once, as there is no dialog to close; the clean-up that follows in the run then
    // goes ahead without a user.
    void completeAndWaitForClose() override { events.append(u"completed"_s); }

    // Read when the confirmation is asked, so a test that declines must clear it before run().
    bool answerYes = true;
    QStringList events;
    QList<qint64> phaseLengths;
    QElapsedTimer phaseStart;
};

class SecondStageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Sends the start menu lookup below the temporary home: the group "Kobaru" of the data
        // file is then data/applications/Kobaru there, not a folder of the user running the tests.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(u"data"_s)));
        ASSERT_TRUE(
            registry.createKey(RegistryRoot::CurrentUser, u"Software\\Tessaline\\Kobaru"_s));
        // The uninstall entry has to be made here with its DisplayName, since the confirmation
        // takes its text from it.
        auto entry = registry.registry().openKey(RegistryRoot::LocalMachine, entryPath(),
                                                 platform::Registry::OpenMode::CreateIfMissing);
        entry->writeString(u"DisplayName"_s, u"Kobaru 1.0"_s);
        installed = writeFile(home.filePath(u"opt/k/bin/kobaru"_s));
        firstStage = writeFile(home.filePath(u"opt/k/bin/qbuninst"_s));
        // The running copy: removed only while its name still names the
        // running program.
        copy = home.filePath(u"tmp/qbuninst.bin"_s);
        ASSERT_TRUE(QDir().mkpath(home.filePath(u"tmp"_s)));
        // A hard link gives the running program a second name, which a copy of its bytes would not
        // be. AT_SYMLINK_FOLLOW makes the link to the program itself and not to the symbolic link
        // in /proc. Removing this name leaves the test program's own name in place.
        ASSERT_EQ(::linkat(AT_FDCWD, "/proc/self/exe", AT_FDCWD, QFile::encodeName(copy).constData(),
                           AT_SYMLINK_FOLLOW),
                  0)
            << "the temporary folder lies on another file system than the test";
        QDir().mkpath(home.filePath(u"data/applications/Kobaru"_s));
        // Created before the run and held by the fixture, so that a test can still ask after the
        // run whether it was set.
        ASSERT_TRUE(event.create(eventName));
    }
    QString entryPath() const { return kUninstallRoot + u"\\Kobaru"_s; }
    // `options` is put directly before "[Files]", so it must end with a newline; it may carry
    // further sections besides [Options]. The folders are listed from the inside out, bin/ before
    // k/. bin/ also holds the first stage, which is named only by UninstFile, so neither folder
    // can be empty until that program has gone too.
    QString writeData(const QByteArray& options) {
        const QByteArray text =
            options + "[Files]\n0=" + installed.toUtf8() +
            "\n1=" + home.filePath(u"opt/k/bin/"_s).toUtf8() +
            "\n2=" + home.filePath(u"opt/k/"_s).toUtf8() +
            "\n[Group]\n0=Kobaru\n[Registry_CURRENT_USER]\n0=Software\\Tessaline\\Kobaru\n"
            "[General]\nUninstFile=" +
            firstStage.toUtf8() + "\n";
        // Lies beside the copy in tmp, with nothing else there: once both are removed the folder
        // is empty and can go as well.
        return writeFile(home.filePath(u"tmp/$$$qbuninst123.ini"_s), text);
    }
    // Expects 0 from every run, the declined one and the one that ends in an error included; what
    // happened is told by the view's events and by what is left. With the default of 0 the phases
    // need not last any time.
    void run(const QString& dataFile, int minimumPhaseMs = 0) {
        SecondStageContext context{registry, view, copy, minimumPhaseMs, eventName};
        EXPECT_EQ(RunSecondStage(dataFile, context), 0);
    }
    bool entryExists() { return registry.keyExists(RegistryRoot::LocalMachine, entryPath()); }

    QTemporaryDir home;
    kobaru::testing::RegistryTestFolder folder;
    StoreRegistryAccess registry;
    FakeView view;
    // An event's name is visible to other processes, so a fresh one for each test keeps runs at
    // the same time from setting each other's event.
    const QString eventName = u"KobaruTestSync-"_s + QUuid::createUuid().toString(QUuid::Id128);
    platform::NamedEvent event;
    QString installed;
    QString firstStage;
    QString copy;
};

TEST_F(SecondStageTest, CompletedRunRemovesEverythingInOrder) {
    const QString data = writeData("[Options]\nUninstallKey=Kobaru\n");
    run(data);
    // The whole list is compared, so an extra, missing or reordered event fails. Phase 0 is the
    // files, 1 the start menu and 2 the registry. The first stage, the uninstall entry and the
    // temporary files are removed without a log line.
    EXPECT_EQ(view.events,
              (QStringList{
                  u"confirm [Kobaru 1.0]"_s,
                  u"open [Kobaru 1.0]"_s,
                  u"ファイル "_s + installed + u" を削除しました。"_s,
                  u"marker 0 done"_s,
                  u"marker 1 current"_s,
                  u"スタートメニューから Kobaru を削除しました。"_s,
                  u"marker 1 done"_s,
                  u"marker 2 current"_s,
                  u"レジストリ HKEY_CURRENT_USER \\ Software\\Tessaline\\Kobaru を削除しました。"_s,
                  u"marker 2 done"_s,
                  u"completed"_s,
              }));
    // A wait of 0 doesn't block: it only asks whether the run has already set the event.
    EXPECT_TRUE(event.wait(0)) << "the first stage is released";
    EXPECT_FALSE(entryExists());
    // The data file has no RegistryIfEmpty section here, so the key above the entry stays although
    // nothing is left in it.
    EXPECT_TRUE(registry.keyExists(RegistryRoot::LocalMachine, kUninstallRoot));
    EXPECT_FALSE(QFile::exists(firstStage));
    // "bin/" then its parent: both empty in their turn.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(u"opt/k"_s)));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(u"data/applications/Kobaru"_s)));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(data));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(u"tmp"_s))) << "the emptied private folder";
}

// The first stage names the event after its private folder, the second
// after its data file's folder, which may be spelled otherwise ("//" from a
// runtime folder given with a trailing "/").
TEST(SyncEventName, IsOneForOneFolderHoweverSpelledAndAnotherForAnotherFolder) {
    const QString name = syncEventNameFor(u"/run/user/1000//kobaru"_s);
    EXPECT_TRUE(name.startsWith(kSyncEventName + u'.')) << name.toStdString();
    // Takes the folder from the data file's path, as the second stage does.
    EXPECT_EQ(syncEventNameFor(QFileInfo(u"/run/user/1000//kobaru/$$$qbuninst5.ini"_s).absolutePath()),
              name);
    EXPECT_EQ(syncEventNameFor(u"/run/user/1000/kobaru/"_s), name);
    EXPECT_NE(syncEventNameFor(u"/run/user/1001/kobaru"_s), name);
    EXPECT_NE(syncEventNameFor(u"/tmp/kobaru-1000"_s), name);
}

TEST_F(SecondStageTest, EachPhaseLastsAtLeastItsMinimumTime) {
    run(writeData("[Options]\nUninstallKey=Kobaru\n"), 1000);
    // Checked first, because the loop below would pass on an empty list.
    ASSERT_EQ(view.phaseLengths.size(), 3);
    for (const qint64 length : view.phaseLengths) {
        EXPECT_GE(length, 999);
    }
}

TEST_F(SecondStageTest, DecliningRemovesNothingButTheTemporaryFiles) {
    view.answerYes = false;
    const QString data = writeData("[Options]\nUninstallKey=Kobaru\n");
    run(data);
    // The question is the only event: no progress window opens and no completed dialog follows.
    EXPECT_EQ(view.events, QStringList{u"confirm [Kobaru 1.0]"_s});
    // Declining must set the event too, or the first stage would go on waiting.
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(QFile::exists(installed));
    EXPECT_TRUE(QFile::exists(firstStage));
    EXPECT_TRUE(entryExists());
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(data));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(u"tmp"_s))) << "the emptied private folder";
}

TEST_F(SecondStageTest, MissingUninstallKeyIsErrorFour) {
    const QString data = writeData("[Options]\nUninstallKey=\n");
    run(data);
    // The error takes the place of the question, so the user is never asked. The data file does
    // list files to remove; that `installed` survives shows the run stopped before them.
    EXPECT_EQ(view.events, QStringList{u"error 4"_s});
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(QFile::exists(installed));
    EXPECT_FALSE(QFile::exists(data));
}

TEST_F(SecondStageTest, UnknownUninstallEntryIsCreatedAndShowsAnEmptyName) {
    view.answerYes = false;
    run(writeData("[Options]\nUninstallKey=Other\n"));
    EXPECT_EQ(view.events, QStringList{u"confirm []"_s});
    // Looking up the name creates the missing entry, and declining doesn't take it away again.
    EXPECT_TRUE(registry.keyExists(RegistryRoot::LocalMachine, kUninstallRoot + u"\\Other"_s));
}

// The keys the installation made to hold its own go at the end, each only
// when it holds nothing then: a value another program wrote keeps its key
// and the keys above it.
TEST_F(SecondStageTest, EmptiedKeysTheInstallationMadeGoAtTheEnd) {
    // Opened without CreateIfMissing: the key is there already, because SetUp made the uninstall
    // entry below it.
    registry.registry()
        .openKey(RegistryRoot::LocalMachine, u"SOFTWARE\\Microsoft\\Windows"_s)
        ->writeString(u"Owner"_s, u"another program"_s);
    // Each key is listed before its parent. Uninstall is empty once the Kobaru entry has gone,
    // then CurrentVersion; Windows keeps its Owner value, and so Microsoft and SOFTWARE above it
    // stay. For the current user the registry phase removes Tessaline\Kobaru, which leaves
    // Tessaline and then Software empty.
    run(
        writeData("[Options]\nUninstallKey=Kobaru\n"
                  "[RegistryIfEmpty_LOCAL_MACHINE]\n"
                  "0=SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\n"
                  "1=SOFTWARE\\Microsoft\\Windows\\CurrentVersion\n"
                  "2=SOFTWARE\\Microsoft\\Windows\n3=SOFTWARE\\Microsoft\n4=SOFTWARE\n"
                  "[RegistryIfEmpty_CURRENT_USER]\n0=Software\\Tessaline\n1=Software\n"));
    EXPECT_FALSE(registry.keyExists(RegistryRoot::LocalMachine,
                                    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion"_s));
    EXPECT_TRUE(registry.keyExists(RegistryRoot::LocalMachine, u"SOFTWARE\\Microsoft\\Windows"_s));
    EXPECT_FALSE(registry.keyExists(RegistryRoot::CurrentUser, u"Software"_s));
    EXPECT_FALSE(QFile::exists(registry.registry().filePath(RegistryRoot::CurrentUser)))
        << "an empty root keeps no file";
}

}  // namespace
}  // namespace qbuninst
