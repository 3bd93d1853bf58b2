// SPDX-License-Identifier: GPL-3.0-or-later
// kobaru-batch and the settings store: presets saved and read whole by many
// programs at once and by programs ended midway, and every fault of the
// store said with its file and its reason.
#include "registry_test_folder.h"
#include "run_batch.h"
#include "settings/presets.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using namespace kobaru::testing;

// The options of set `n`: every value follows from n, so a preset that mixes
// two saves is found out.
QStringList optionSet(int n) {
    return {u"--quality"_s,       QString::number(n % 101),
            u"--sharp"_s,         QString::number(n % 6),
            u"--size"_s,          QString::number(100 + n),
            u"--suffix"_s,        u"_"_s + QString::number(n),
            u"--max-file-size"_s, QString::number((n + 1) * 1000),
            u"--metadata"_s,      n % 2 == 0 ? u"all"_s : u"none"_s};
}

// The set a stored preset holds whole, or -1 for a mix, a partial preset or
// none at all.
int setOfPreset(const QString& name) {
    platform::Registry registry;
    ToolState state;
    const PresetLoad load = applyPreset(registry, name, state);
    if (!load.found || load.error) {
        return -1;
    }
    const ConversionSettings& o = state.options;
    const int n = state.sizeText.toInt() - 100;
    const bool whole = o.Quality == n % 101 && o.Sharp == n % 6 &&
                       o.AddName == u"_"_s + QString::number(n) &&
                       o.MaxFileSize == (n + 1) * 1000 &&
                       o.Metadata == (n % 2 == 0 ? MetadataMode::All : MetadataMode::None);
    return whole ? n : -1;
}

std::unique_ptr<QProcess> startBatch(const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setChildProcessModifier([] { ::setsid(); });
    process->start(QStringLiteral(KOBARU_BATCH_PATH), arguments);
    return process;
}

QStringList temporaryFiles(const QString& folder) {
    return QDir(folder).entryList({u".kobaru-*"_s}, QDir::Files | QDir::Hidden);
}

class KobaruBatchStoreTest : public ::testing::Test {
  protected:
    const QTemporaryDir empty;  // an empty source and save folder
    QString storeFile() const { return registry_.path() + u"/HKEY_CURRENT_USER.reg"_s; }

    RegistryTestFolder registry_;  // kobaru-batch inherits it
};

// Many programs saving one name at once, and others reading it meanwhile:
// the preset is one whole set afterwards, and so is every copy a reader made
// of what it read.
TEST_F(KobaruBatchStoreTest, ConcurrentSavesAndReadsOfOnePresetEachSeeOneWholeSet) {
    ASSERT_EQ(runBatch(QStringList{u"--save-preset"_s, u"X"_s} + optionSet(0)).exitCode, 0);
    constexpr int kSavers = 100;
    constexpr int kReaders = 20;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 1; i <= kSavers; ++i) {
        processes.push_back(startBatch(QStringList{u"--save-preset"_s, u"X"_s} + optionSet(i)));
        if (i % (kSavers / kReaders) == 0) {
            processes.push_back(startBatch(
                {u"--preset"_s, u"X"_s, u"--save-preset"_s, u"copy "_s + QString::number(i)}));
        }
    }
    for (const auto& process : processes) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }

    EXPECT_GE(setOfPreset(u"X"_s), 1);
    for (int i = kSavers / kReaders; i <= kSavers; i += kSavers / kReaders) {
        EXPECT_GE(setOfPreset(u"copy "_s + QString::number(i)), 0) << i;
    }
    EXPECT_EQ(temporaryFiles(registry_.path()), QStringList());
}

// Ended by SIGKILL at any moment of a save, the program leaves the preset
// as it was or as it was being saved, never a part of it.
TEST_F(KobaruBatchStoreTest, KilledAtAnyMomentOfASaveThePresetIsTheOldOrTheNewOne) {
    ASSERT_EQ(runBatch(QStringList{u"--save-preset"_s, u"X"_s} + optionSet(0)).exitCode, 0);
    QRandomGenerator random(20270105);  // the same moments every run
    int expectedOld = 0;
    for (int round = 1; round <= 50; ++round) {
        const std::unique_ptr<QProcess> saver =
            startBatch(QStringList{u"--save-preset"_s, u"X"_s} + optionSet(round));
        ASSERT_TRUE(saver->waitForStarted());
        ::usleep(random.bounded(60000u));
        saver->kill();
        ASSERT_TRUE(saver->waitForFinished(60000));
        const int found = setOfPreset(u"X"_s);
        EXPECT_TRUE(found == expectedOld || found == round) << "round " << round << ": " << found;
        expectedOld = found;
    }
}

// SIGTERM, SIGINT (Ctrl+C) or SIGHUP at any moment of a save: no temporary
// file stays in the store's folder.
TEST_F(KobaruBatchStoreTest, ASignalDuringASaveLeavesNoTemporaryFile) {
    ASSERT_EQ(runBatch(QStringList{u"--save-preset"_s, u"X"_s} + optionSet(0)).exitCode, 0);
    QRandomGenerator random(5);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (int round = 1; round <= 15; ++round) {
            const std::unique_ptr<QProcess> saver =
                startBatch(QStringList{u"--save-preset"_s, u"X"_s} + optionSet(round));
            ASSERT_TRUE(saver->waitForStarted());
            ::usleep(random.bounded(60000u));
            ::kill(static_cast<pid_t>(saver->processId()), signal);
            ASSERT_TRUE(saver->waitForFinished(60000));
            EXPECT_EQ(temporaryFiles(registry_.path()), QStringList())
                << "signal " << signal << ", round " << round;
            EXPECT_GE(setOfPreset(u"X"_s), 0);
        }
    }
}

// A store file that is not a registry file is moved aside and kobaru-batch
// says so, naming both files; the window started next tells of it too.
TEST_F(KobaruBatchStoreTest, ADamagedStoreIsNamedOnStandardErrorAndTheWindowTellsOfItNext) {
    const QByteArray utf16 = QByteArray::fromHex("fffe5200450047004500440049005400340000000a00");
    for (const QByteArray& damaged :
         {QByteArray("\x89garbage\xff\xfe not a registry\n"), utf16, QByteArray(64, '\0')}) {
        RegistryTestFolder folder;
        QDir().mkpath(folder.path());
        const QString file = folder.path() + u"/HKEY_CURRENT_USER.reg"_s;
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(damaged);
        out.close();

        const Outcome used = runBatch({u"--preset"_s, u"X"_s, u"-o"_s, empty.path(), empty.path()});
        EXPECT_EQ(used.exitCode, 2);
        const QStringList setAside =
            QDir(folder.path()).entryList({u"HKEY_CURRENT_USER.reg.unreadable-*"_s}, QDir::Files);
        ASSERT_EQ(setAside.size(), 1) << used.err.toStdString();
        EXPECT_TRUE(used.err.contains(file)) << used.err.toStdString();
        EXPECT_TRUE(used.err.contains(setAside.first())) << used.err.toStdString();
        EXPECT_TRUE(used.err.contains(u"プリセット「X」はありません"_s)) << used.err.toStdString();

        platform::Registry registry;
        const SettingsLoad first = loadSettings(registry);
        ASSERT_EQ(first.notices.size(), 1u);
        EXPECT_EQ(first.notices.front().movedTo, folder.path() + u'/' + setAside.first());
        EXPECT_TRUE(loadSettings(registry).notices.empty());  // told once
    }
}

struct OddStore {
    const char* what;
    void (*make)(const QString& file);
    QString reason;
};

// A store file that is no plain file is refused at once with what it is, for
// reading and for saving, and left where it is.
TEST_F(KobaruBatchStoreTest, AStoreThatIsNoPlainFileIsRefusedWithItsReason) {
    const OddStore cases[] = {
        {"named pipe", [](const QString& f) { ::mkfifo(QFile::encodeName(f).constData(), 0600); },
         u"名前付きパイプです"_s},
        {"folder", [](const QString& f) { QDir().mkpath(f); }, u"フォルダです"_s},
        {"link loop", [](const QString& f) { QFile::link(f, f); },
         u"シンボリック リンクが循環しています"_s},
    };
    for (const OddStore& odd : cases) {
        RegistryTestFolder folder;
        QDir().mkpath(folder.path());
        const QString file = folder.path() + u"/HKEY_CURRENT_USER.reg"_s;
        odd.make(file);
        for (const QStringList& arguments :
             {QStringList{u"--preset"_s, u"X"_s, u"-o"_s, empty.path(), empty.path()},
              QStringList{u"--save-preset"_s, u"X"_s}}) {
            const Outcome outcome = runBatch(arguments);
            EXPECT_NE(outcome.exitCode, 0) << odd.what;
            EXPECT_TRUE(outcome.err.contains(file)) << odd.what << outcome.err.toStdString();
            EXPECT_TRUE(outcome.err.contains(odd.reason)) << odd.what << outcome.err.toStdString();
        }
        EXPECT_EQ(
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"HKEY_CURRENT_USER.reg"_s})
            << odd.what;
    }
}

// A save that cannot be written says why: the store's folder lies below a
// file, the store file is read-only, there is no home folder.
TEST_F(KobaruBatchStoreTest, ASaveThatFailsSaysWhyWithTheSystemsReason) {
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(u"file"_s);
    QFile(plainFile).open(QIODevice::WriteOnly);

    QProcessEnvironment belowFile = QProcessEnvironment::systemEnvironment();
    belowFile.insert(u"KOBARU_REGISTRY_DIR"_s, plainFile + u"/registry"_s);
    const Outcome notAFolder = runBatch({u"--save-preset"_s, u"X"_s}, {}, belowFile);
    EXPECT_EQ(notAFolder.exitCode, 1);
    EXPECT_TRUE(notAFolder.err.contains(u"途中にフォルダではないものがあります"_s))
        << notAFolder.err.toStdString();
    EXPECT_TRUE(notAFolder.err.contains(plainFile)) << notAFolder.err.toStdString();

    QProcessEnvironment noHome = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {u"HOME"_s, u"XDG_CONFIG_HOME"_s, u"KOBARU_REGISTRY_DIR"_s}) {
        noHome.remove(name);
    }
    const Outcome homeless = runBatch({u"--save-preset"_s, u"X"_s}, {}, noHome);
    EXPECT_EQ(homeless.exitCode, 1);
    EXPECT_TRUE(homeless.err.contains(u"HOME"_s)) << homeless.err.toStdString();

    if (::geteuid() == 0) {
        return;  // root may write a read-only file: the case cannot be made
    }
    ASSERT_EQ(runBatch({u"--save-preset"_s, u"X"_s}).exitCode, 0);
    QFile::setPermissions(storeFile(), QFile::ReadOwner);
    const Outcome readOnly = runBatch({u"--save-preset"_s, u"Y"_s});
    EXPECT_EQ(readOnly.exitCode, 1);
    EXPECT_TRUE(readOnly.err.contains(u"アクセスが許可されていません"_s))
        << readOnly.err.toStdString();
}

// A name with a byte that is not UTF-8 would be stored as another name: it
// is a usage error, and nothing is stored.
TEST_F(KobaruBatchStoreTest, APresetNameThatIsNotUtf8IsAUsageError) {
    for (const char* option : {"--save-preset", "--preset"}) {
        QProcess shell;
        shell.setChildProcessModifier([] { ::setsid(); });
        shell.start(u"/bin/sh"_s,
                    {u"-c"_s, u"exec \"$0\" \"$1\" \"$(printf 'a\\377b')\" -o \"$2\" \"$2\""_s,
                     QStringLiteral(KOBARU_BATCH_PATH), QString::fromLatin1(option), empty.path()});
        ASSERT_TRUE(shell.waitForFinished(60000));
        EXPECT_EQ(shell.exitCode(), 2) << option;
        EXPECT_TRUE(QString::fromUtf8(shell.readAllStandardError()).contains(u"UTF-8"_s)) << option;
    }
    platform::Registry registry;
    EXPECT_EQ(presetNames(registry), QStringList());
}

}  // namespace
}  // namespace kobaru
