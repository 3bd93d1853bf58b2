// kobaru-batch: converts JPEG files and folders from the command line with the
// same conversion as the tool.
#include "cli/batch_arguments.h"
#include "cli/batch_presets.h"
#include "cli/batch_summary.h"
#include "cli/interrupt.h"
#include "cli/question_terminal.h"
#include "cli/terminal_user.h"
#include "core/batch_run.h"
#include "platform/memory_reuse.h"
#include "platform/native_path.h"

#include <QCoreApplication>

#include <unistd.h>
#include <cstdio>

using namespace kobaru;
using namespace kobaru::cli;

namespace {

void printLine(std::FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
}

int usageError(const QString& error) {
    printLine(stderr, QStringLiteral("kobaru-batch: ") + error);
    printLine(stderr, QStringLiteral("詳しくは kobaru-batch --help をご覧ください。"));
    return 2;
}

// Says how the run ended, when it did not simply complete; the exit code.
int reportEnd(const BatchResult& result) {
    switch (result.end) {
        case BatchEnd::MissingSaveFolder:
            printLine(stderr, QStringLiteral("kobaru-batch: ") + result.errorText);
            return 1;
        case BatchEnd::Failed:
            // Name the file: in a log without the progress line the text alone
            // would not say which photo to look at.
            printLine(stderr, QStringLiteral("kobaru-batch: %1: %2")
                                  .arg(platform::displayPath(result.failedPath), result.errorText));
            return 1;
        case BatchEnd::Cancelled:
        case BatchEnd::Aborted:
            printLine(stderr,
                      QStringLiteral("中止しました（%1 ファイル処理済み）").arg(result.handled));
            // The answer "全て中止" is a normal end; Ctrl+C is not.
            return interruptRequested() ? 1 : 0;
        case BatchEnd::Completed:
            break;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    platform::keepFreedMemoryForReuse();
    QCoreApplication app(argc, argv);
    const QStringList arguments = platform::argumentsFromNative(argc, argv);

    QString error;
    platform::Registry registry;
    const std::optional<BatchArguments> parsed = parseWithPreset(arguments, error, registry);
    if (!parsed) {
        return usageError(error);
    }
    if (parsed->help) {
        std::fputs(usageText().toUtf8().constData(), stdout);
        return 0;
    }
    if (parsed->version) {
        printLine(stdout, versionText());
        return 0;
    }
    if (parsed->savePreset) {
        if (const auto failed = storePreset(registry, *parsed->savePreset, parsed->options)) {
            printLine(stderr, QStringLiteral("kobaru-batch: ") + *failed);
            return 1;
        }
        if (parsed->saveFolder.isEmpty()) {
            return 0;  // only the preset was asked for
        }
    }
    QStringList sources = parsed->sources;
    if (parsed->filesFrom) {
        const std::optional<QStringList> listed =
            readFileList(*parsed->filesFrom, parsed->listSeparator, error);
        if (!listed) {
            printLine(stderr, QStringLiteral("kobaru-batch: ") + error);
            return 1;
        }
        sources += *listed;
    }

    // The question goes to the controlling terminal, so that it is seen and
    // answered with standard error in a log or standard input in a pipe.
    std::optional<QuestionTerminal> terminal;
    if (parsed->overwrite.value_or(OverwritePolicy::Ask) == OverwritePolicy::Ask) {
        terminal = QuestionTerminal::open();
    }
    OverwritePolicy policy = OverwritePolicy::None;
    if (parsed->overwrite) {
        policy = *parsed->overwrite;
        if (policy == OverwritePolicy::Ask && !terminal) {
            return usageError(QStringLiteral(
                "--overwrite ask は端末から実行したときだけ使えます（制御端末がありません）"));
        }
    } else if (terminal && ::isatty(STDIN_FILENO)) {
        policy = OverwritePolicy::Ask;
    }
    installInterruptHandler();
    TerminalUser user(policy, stderr, std::move(terminal));

    BatchRun run(QString(), parsed->saveFolder, listSources(sources, parsed->recursive),
                 parsed->options);
    run.setJobs(parsed->jobs);
    const BatchResult result = run.run(user);
    const int exitCode = reportEnd(result);
    if (result.end != BatchEnd::MissingSaveFolder) {
        std::fputs(summaryText(result.summary).toUtf8().constData(), stderr);
    }
    return exitCode;
}
