#include "uninstaller/second_stage.h"
#include "platform/named_event.h"
#include "registry_test_folder.h"
#include "test_files.h"
#include "uninstaller/store_registry_access.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace qbuninst {
namespace {

using platform::RegistryRoot;
using testing::writeFile;

// Records what the second stage shows, and answers the confirmation.
class FakeView : public UninstallView {
  public:
    bool confirm(const QString& displayName) override {
        events.append("confirm [" + displayName + "]");
        return answerYes;
    }
    void showError(ErrorNumber number) override {
        events.append("error " + QString::number(static_cast<int>(number)));
    }
    void openProgress(const QString& displayName) override {
        events.append("open [" + displayName + "]");
        phaseStart.start();
    }
    void setMarker(int phase, MarkerState state) override {
        static const char* names[] = {"pending", "current", "done"};
        events.append(
            QStringLiteral("marker %1 %2").arg(phase).arg(names[static_cast<int>(state)]));
    }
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
    void completeAndWaitForClose() override { events.append("completed"); }

    bool answerYes = true;
    QStringList events;
    QList<qint64> phaseLengths;
    QElapsedTimer phaseStart;
};

class SecondStageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
        ASSERT_TRUE(registry.createKey(RegistryRoot::CurrentUser, "Software\\Tessaline\\Kobaru"));
        auto entry = registry.registry().openKey(RegistryRoot::LocalMachine, entryPath(),
                                                 platform::Registry::OpenMode::CreateIfMissing);
        entry->writeString("DisplayName", "Kobaru 1.0");
        installed = writeFile(home.filePath("opt/k/bin/kobaru"));
        firstStage = writeFile(home.filePath("opt/k/bin/qbuninst"));
        copy = writeFile(home.filePath("tmp/qbuninst.bin"));
        QDir().mkpath(home.filePath("data/applications/Kobaru"));
        ASSERT_TRUE(event.create(eventName));
    }
    QString entryPath() const { return kUninstallRoot + "\\Kobaru"; }
    QString writeData(const QByteArray& options) {
        const QByteArray text =
            options + "[Files]\n0=" + installed.toUtf8() +
            "\n1=" + home.filePath("opt/k/bin/").toUtf8() +
            "\n2=" + home.filePath("opt/k/").toUtf8() +
            "\n[Group]\n0=Kobaru\n[Registry_CURRENT_USER]\n0=Software\\Tessaline\\Kobaru\n"
            "[General]\nUninstFile=" +
            firstStage.toUtf8() + "\n";
        return writeFile(home.filePath("tmp/$$$qbuninst123.ini"), text);
    }
    void run(const QString& dataFile, int minimumPhaseMs = 0) {
        SecondStageContext context{registry, view, copy, minimumPhaseMs, eventName};
        EXPECT_EQ(RunSecondStage(dataFile, context), 0);
    }
    bool entryExists() { return registry.keyExists(RegistryRoot::LocalMachine, entryPath()); }

    QTemporaryDir home;
    kobaru::testing::RegistryTestFolder folder;
    StoreRegistryAccess registry;
    FakeView view;
    const QString eventName = "KobaruTestSync-" + QUuid::createUuid().toString(QUuid::Id128);
    platform::NamedEvent event;
    QString installed;
    QString firstStage;
    QString copy;
};

TEST_F(SecondStageTest, CompletedRunRemovesEverythingInOrder) {
    const QString data = writeData("[Options]\nUninstallKey=Kobaru\n");
    run(data);
    EXPECT_EQ(view.events,
              (QStringList{
                  "confirm [Kobaru 1.0]",
                  "open [Kobaru 1.0]",
                  "ファイル " + installed + " を削除しました。",
                  "marker 0 done",
                  "marker 1 current",
                  "スタートメニューから Kobaru を削除しました。",
                  "marker 1 done",
                  "marker 2 current",
                  "レジストリ HKEY_CURRENT_USER \\ Software\\Tessaline\\Kobaru を削除しました。",
                  "marker 2 done",
                  "completed",
              }));
    EXPECT_TRUE(event.wait(0)) << "the first stage is released";
    EXPECT_FALSE(entryExists());
    EXPECT_TRUE(registry.keyExists(RegistryRoot::LocalMachine, kUninstallRoot));
    EXPECT_FALSE(QFile::exists(firstStage));
    // "bin/" then its parent: both empty in their turn.
    EXPECT_FALSE(QFileInfo::exists(home.filePath("opt/k")));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("data/applications/Kobaru")));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(data));
}

TEST_F(SecondStageTest, EachPhaseLastsAtLeastItsMinimumTime) {
    run(writeData("[Options]\nUninstallKey=Kobaru\n"), 1000);
    ASSERT_EQ(view.phaseLengths.size(), 3);
    for (const qint64 length : view.phaseLengths) {
        EXPECT_GE(length, 999);
    }
}

TEST_F(SecondStageTest, DecliningRemovesNothingButTheTemporaryFiles) {
    view.answerYes = false;
    const QString data = writeData("[Options]\nUninstallKey=Kobaru\n");
    run(data);
    EXPECT_EQ(view.events, QStringList{"confirm [Kobaru 1.0]"});
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(QFile::exists(installed));
    EXPECT_TRUE(QFile::exists(firstStage));
    EXPECT_TRUE(entryExists());
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(data));
}

TEST_F(SecondStageTest, MissingUninstallKeyIsErrorFour) {
    const QString data = writeData("[Options]\nUninstallKey=\n");
    run(data);
    EXPECT_EQ(view.events, QStringList{"error 4"});
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(QFile::exists(installed));
    EXPECT_FALSE(QFile::exists(data));
}

TEST_F(SecondStageTest, UnknownUninstallEntryIsCreatedAndShowsAnEmptyName) {
    view.answerYes = false;
    run(writeData("[Options]\nUninstallKey=Other\n"));
    EXPECT_EQ(view.events, QStringList{"confirm []"});
    EXPECT_TRUE(registry.keyExists(RegistryRoot::LocalMachine, kUninstallRoot + "\\Other"));
}

// The keys the installation made to hold its own go at the end, each only
// when it holds nothing then: a value another program wrote keeps its key
// and the keys above it.
TEST_F(SecondStageTest, EmptiedKeysTheInstallationMadeGoAtTheEnd) {
    registry.registry()
        .openKey(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows")
        ->writeString("Owner", "another program");
    run(
        writeData("[Options]\nUninstallKey=Kobaru\n"
                  "[RegistryIfEmpty_LOCAL_MACHINE]\n"
                  "0=SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\n"
                  "1=SOFTWARE\\Microsoft\\Windows\\CurrentVersion\n"
                  "2=SOFTWARE\\Microsoft\\Windows\n3=SOFTWARE\\Microsoft\n4=SOFTWARE\n"
                  "[RegistryIfEmpty_CURRENT_USER]\n0=Software\\Tessaline\n1=Software\n"));
    EXPECT_FALSE(registry.keyExists(RegistryRoot::LocalMachine,
                                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion"));
    EXPECT_TRUE(registry.keyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows"));
    EXPECT_FALSE(registry.keyExists(RegistryRoot::CurrentUser, "Software"));
    EXPECT_FALSE(QFile::exists(registry.registry().filePath(RegistryRoot::CurrentUser)))
        << "an empty root keeps no file";
}

}  // namespace
}  // namespace qbuninst
