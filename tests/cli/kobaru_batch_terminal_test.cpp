// SPDX-License-Identifier: GPL-3.0-or-later
// kobaru-batch on a terminal: a pseudo-terminal is its controlling terminal,
// standard error goes to a log, and the test types the answers.
#include "batch_folders.h"
#include "test_pictures.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace kobaru {
namespace {

using namespace kobaru::testing;

struct TerminalOutcome {
    int exitCode = -1;
    QString terminal;  // what the terminal showed (with the typed answers echoed)
    QString log;       // standard error
};

// The end of the overwrite question; each one shown gets the next answer.
const QByteArray kPrompt = QStringLiteral("[c] 全て中止 > ").toUtf8();

TerminalOutcome runOnTerminal(const QStringList& arguments, std::vector<QByteArray> answers,
                              const QString& logPath) {
    std::vector<QByteArray> argvBytes{QByteArrayLiteral(KOBARU_BATCH_PATH)};
    for (const QString& argument : arguments) {
        argvBytes.push_back(argument.toUtf8());
    }
    std::vector<char*> argv;
    for (QByteArray& argument : argvBytes) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const QByteArray log = logPath.toUtf8();

    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        const int fd = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    TerminalOutcome outcome;
    if (child < 0) {
        ADD_FAILURE() << "forkpty failed";
        return outcome;
    }

    QByteArray shown;
    std::size_t answered = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "kobaru-batch did not end; the terminal showed:\n"
                          << shown.toStdString();
            ::kill(child, SIGKILL);
            break;
        }
        pollfd watched{master, POLLIN, 0};
        if (::poll(&watched, 1, 100) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) {
            break;  // every end of the terminal closed: the program has ended
        }
        shown.append(buffer, n);
        if (answered < answers.size() && shown.count(kPrompt) > static_cast<qsizetype>(answered)) {
            const QByteArray& answer = answers[answered++];
            EXPECT_EQ(::write(master, answer.constData(), answer.size()), answer.size());
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(master);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.terminal = QString::fromUtf8(shown);
    outcome.log = QString::fromUtf8(readFile(logPath));
    return outcome;
}

using KobaruBatchTerminalTest = BatchFolders;

// The question is asked on the terminal even with standard error in a log;
// Ctrl+C or Ctrl+D there ends the run at once with exit code 1, the answer
// "c" with 0.
TEST_F(KobaruBatchTerminalTest, TheQuestionIsAskedAndAnsweredOnTheTerminal) {
    const struct {
        const char* what;
        std::vector<QByteArray> answers;
        int exitCode;
        bool aReplaced;
        bool bReplaced;
        const char* logSays;
    } cases[] = {
        {"no, then yes", {"n\r", "y\r"}, 0, false, true, "2/2"},
        {"全てスキップ", {"s\r"}, 0, false, false, "2/2"},
        {"全て中止", {"c\r"}, 0, false, false, "中止しました（残り 2 ファイルは変換していません）"},
        {"Ctrl+C at the first question",
         {"\x03"},
         1,
         false,
         false,
         "中止しました（残り 2 ファイルは変換していません）"},
        {"Ctrl+C at the second question",
         {"y\r", "\x03"},
         1,
         true,
         false,
         "中止しました（残り 1 ファイルは変換していません）"},
        // The end of input is no answer: nobody chose "全て中止".
        {"Ctrl+D at the first question", {"\x04"}, 1, false, false,
         "中止しました（残り 2 ファイルは変換していません）"},
    };
    for (const auto& c : cases) {
        writeFile(in() + QStringLiteral("/a.jpg"), jpegOf(gradientPicture(64, 48)));
        writeFile(in() + QStringLiteral("/b.jpg"), jpegOf(gradientPicture(48, 64)));
        writeFile(out() + QStringLiteral("/a-s.jpg"), "old a");
        writeFile(out() + QStringLiteral("/b-s.jpg"), "old b");

        const TerminalOutcome result = runOnTerminal({QStringLiteral("-o"), out(), in()}, c.answers,
                                                     path(QStringLiteral("log")));
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what << "\n" << result.log.toStdString();
        EXPECT_EQ(result.terminal.count(QStringLiteral("上書きしますか？")),
                  static_cast<qsizetype>(c.answers.size()))
            << c.what << "\n"
            << result.terminal.toStdString();
        EXPECT_FALSE(result.log.contains(QStringLiteral("上書きしますか"))) << c.what;
        EXPECT_TRUE(result.log.contains(QString::fromUtf8(c.logSays))) << c.what << "\n"
                                                                       << result.log.toStdString();
        EXPECT_EQ(readFile(out() + QStringLiteral("/a-s.jpg")) != "old a", c.aReplaced) << c.what;
        EXPECT_EQ(readFile(out() + QStringLiteral("/b-s.jpg")) != "old b", c.bReplaced) << c.what;
    }
}

// The source question takes no ordinary answer: "y" asks again, only "r"
// replaces the photo.
TEST_F(KobaruBatchTerminalTest, ASourceIsReplacedOnlyByItsOwnAnswer) {
    const QByteArray original = jpegOf(gradientPicture(64, 48));
    writeFile(in() + QStringLiteral("/a.jpg"), original);
    const QStringList inPlace = {QStringLiteral("--suffix"), QString(), QStringLiteral("-o"), in(),
                                 in()};
    const TerminalOutcome kept = runOnTerminal(inPlace, {"y\r", "n\r"}, path(QStringLiteral("log")));
    EXPECT_EQ(kept.exitCode, 0) << kept.log.toStdString();
    EXPECT_EQ(kept.terminal.count(QStringLiteral("元の画像を置き換えますか？")), 2)
        << kept.terminal.toStdString();
    EXPECT_EQ(readFile(in() + QStringLiteral("/a.jpg")), original);

    const TerminalOutcome replaced = runOnTerminal(inPlace, {"r\r"}, path(QStringLiteral("log")));
    EXPECT_EQ(replaced.exitCode, 0) << replaced.log.toStdString();
    EXPECT_NE(readFile(in() + QStringLiteral("/a.jpg")), original);
}

// A damaged file between two that ask: every job count asks only the first
// question, as one job at a time reaches no further, and ends with the
// damaged file's error.
// A damaged file is named and the run goes on: the question for a later
// file is still asked, in list order, whatever the jobs.
TEST_F(KobaruBatchTerminalTest, QuestionsGoOnPastADamagedFileWhateverTheJobs) {
    for (const char* jobs : {"1", "2", "3"}) {
        writeFile(in() + QStringLiteral("/a.jpg"), jpegOf(gradientPicture(64, 48)));
        writeFile(in() + QStringLiteral("/b.jpg"), "damaged");
        writeFile(in() + QStringLiteral("/c.jpg"), jpegOf(gradientPicture(48, 64)));
        writeFile(out() + QStringLiteral("/a-s.jpg"), "old a");
        writeFile(out() + QStringLiteral("/c-s.jpg"), "old c");

        const TerminalOutcome result = runOnTerminal(
            {QStringLiteral("--jobs"), QLatin1String(jobs), QStringLiteral("-o"), out(), in()},
            {"y\r", "n\r"}, path(QStringLiteral("log")));
        EXPECT_EQ(result.exitCode, 1) << "jobs " << jobs << "\n" << result.log.toStdString();
        EXPECT_EQ(result.terminal.count(QStringLiteral("上書きしますか？")), 2)
            << "jobs " << jobs << "\n"
            << result.terminal.toStdString();
        EXPECT_LT(result.terminal.indexOf(QStringLiteral("a-s.jpg")),
                  result.terminal.indexOf(QStringLiteral("c-s.jpg")))
            << "jobs " << jobs;
        EXPECT_TRUE(result.log.contains(QStringLiteral("/b.jpg は JPEG ファイルではありません")))
            << "jobs " << jobs << "\n"
            << result.log.toStdString();
        EXPECT_NE(readFile(out() + QStringLiteral("/a-s.jpg")), "old a") << "jobs " << jobs;
        EXPECT_EQ(readFile(out() + QStringLiteral("/c-s.jpg")), "old c") << "jobs " << jobs;
    }
}

}  // namespace
}  // namespace kobaru
