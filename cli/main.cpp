// kobaru-batch: converts JPEG files and folders from the command line with the
// same conversion as the tool.
#include "cli/batch_arguments.h"
#include "cli/terminal_user.h"
#include "core/batch_run.h"

#include <QCoreApplication>

#include <unistd.h>
#include <cstdio>

using namespace kobaru;
using namespace kobaru::cli;

namespace {

void printLine(std::FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    QString error;
    const std::optional<BatchArguments> parsed = parseBatchArguments(arguments, error);
    if (!parsed) {
        printLine(stderr, QStringLiteral("kobaru-batch: ") + error);
        printLine(stderr, QStringLiteral("詳しくは kobaru-batch --help をご覧ください。"));
        return 2;
    }
    if (parsed->help) {
        std::fputs(usageText().toUtf8().constData(), stdout);
        return 0;
    }
    if (parsed->version) {
        printLine(stdout, versionText());
        return 0;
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

    const OverwritePolicy policy = parsed->overwrite.value_or(
        ::isatty(STDIN_FILENO) ? OverwritePolicy::Ask : OverwritePolicy::None);
    TerminalUser user(policy, stdin, stderr);
    TerminalUser::installCancelHandler();

    BatchRun run(QString(), parsed->saveFolder, listSources(sources), parsed->options);
    run.setJobs(parsed->jobs);
    const BatchResult result = run.run(user);
    switch (result.end) {
        case BatchEnd::MissingSaveFolder:
            printLine(stderr, QStringLiteral("kobaru-batch: ") + result.errorText);
            return 1;
        case BatchEnd::Failed:
            // Name the file: in a log without the progress line the text alone
            // would not say which photo to look at.
            printLine(
                stderr,
                QStringLiteral("kobaru-batch: %1: %2").arg(result.failedPath, result.errorText));
            return 1;
        case BatchEnd::Cancelled:
        case BatchEnd::Aborted:
            printLine(stderr,
                      QStringLiteral("中止しました（%1 ファイル処理済み）").arg(result.handled));
            return 0;
        case BatchEnd::Completed:
            break;
    }
    return 0;
}
