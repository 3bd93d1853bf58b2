// SPDX-License-Identifier: GPL-3.0-or-later
// kobaru-batch: converts photo files and folders from the command line with the
// same conversion as the tool.
#include "cli/batch_arguments.h"
#include "cli/batch_presets.h"
#include "messages/run_summary_text.h"
#include "cli/interrupt.h"
#include "cli/question_terminal.h"
#include "cli/source_items.h"
#include "cli/terminal_user.h"
#include "core/run/batch_run.h"
#include "messages/failure_text.h"
#include "messages/same_outputs_text.h"
#include "settings/registry_texts.h"
#include "files/memory_reuse.h"
#include "files/native_path.h"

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

void reportKept(int kept) {
    if (kept > 0) {
        printLine(stderr, QStringLiteral("同名のファイルがあるため %1 ファイルを変換しませんでした"
                                         "（--overwrite none）")
                              .arg(kept));
    }
}

// The files of one name listed at most; a longer list is summed up.
constexpr int kMaxSameOutputLines = 50;

// Tells how the run ended; answers the exit code.
int reportEnd(const BatchResult& result, const TerminalUser& user) {
    switch (result.end) {
        case BatchEnd::MissingSaveFolder:
        case BatchEnd::Failed:
            // The text names the file: in a log without the progress line it
            // says which photo to look at.
            printLine(stderr, QStringLiteral("kobaru-batch: ") + failureText(*result.failure));
            return 1;
        case BatchEnd::SameOutputs:
            // Told before any file is written (or, for a list read on, at the
            // first such file): the user decides with --overwrite all.
            printLine(stderr,
                      QStringLiteral("kobaru-batch: 次のファイルは変換後に同じ名前になります。"
                                     "後のファイルで上書きしてよければ --overwrite all を"
                                     "指定してください:"));
            printLine(stderr, sameOutputsText(result.sameOutputs, kMaxSameOutputLines));
            return 2;
        case BatchEnd::Cancelled:
        case BatchEnd::Aborted:
        case BatchEnd::Completed:
            break;
    }
    // The answer "全て中止" is a normal end; Ctrl+C (also while waiting for
    // more of a list) and Ctrl+D at the question are not, nor a run with
    // files it could not convert (the summary names them). How a stopped
    // run ended is the summary's first line.
    const bool interrupted = interruptRequested() || user.questionAbandoned();
    return interrupted || !result.summary.failures.empty() ? 1 : 0;
}

// What the store did on its own (a damaged file moved aside), said at once:
// the user learns why a preset is gone.
void reportStoreNotices(platform::Registry& registry) {
    for (const platform::RegistryNotice& notice : registry.takeNotices()) {
        printLine(stderr, QStringLiteral("kobaru-batch: ") + registryNoticeText(notice));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    platform::keepFreedMemoryForReuse();
    QCoreApplication app(argc, argv);
    const QStringList arguments = platform::argumentsFromNative(argc, argv);

    QString error;
    platform::Registry registry;
    const std::optional<BatchArguments> parsed = parseWithPreset(arguments, error, registry);
    reportStoreNotices(registry);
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
        const std::optional<QString> failed =
            storePreset(registry, *parsed->savePreset, parsed->options);
        reportStoreNotices(registry);
        if (failed) {
            printLine(stderr, QStringLiteral("kobaru-batch: ") + *failed);
            return 1;
        }
        if (parsed->saveFolder.isEmpty()) {
            return 0;  // only the preset was asked for
        }
    }
    std::optional<FileListReader> list;
    if (parsed->filesFrom) {
        list = FileListReader::open(*parsed->filesFrom, parsed->listSeparator, error);
        if (!list) {
            printLine(stderr, QStringLiteral("kobaru-batch: ") + error);
            return 1;
        }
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
    user.nameKeptFiles(parsed->verbose);

    // A list is converted as its paths arrive, so a slow or endless one
    // (a pipe) starts at once and holds only what is in work.
    QStringList unreadable;
    BatchRun run = list ? BatchRun(QString(), parsed->saveFolder,
                                   std::make_unique<SourceItems>(
                                       parsed->sources, parsed->recursive, parsed->saveFolder,
                                       std::move(*list), unreadable),
                                   parsed->options)
                        : BatchRun(QString(), parsed->saveFolder,
                                   listSources(parsed->sources, parsed->recursive,
                                               parsed->saveFolder, &unreadable),
                                   parsed->options);
    run.setJobs(parsed->jobs);
    run.allowSameOutputs(policy == OverwritePolicy::All);
    run.allowReplacingSources(parsed->replaceSources);
    const BatchResult result = run.run(user);
    reportKept(user.keptCount());
    // A folder that could not be read is no reason to stop the others, but
    // the run is not complete.
    for (const QString& folder : unreadable) {
        printLine(stderr, QStringLiteral("kobaru-batch: フォルダ %1 を読めません")
                              .arg(platform::displayPath(folder)));
    }
    if (user.refusedSourceCount() > 0) {
        printLine(stderr, QStringLiteral("kobaru-batch: 元の画像を置き換えることになる %1 ファイルを"
                                         "変換しませんでした。置き換えてよければ --replace-sources を"
                                         "指定してください")
                              .arg(user.refusedSourceCount()));
    }
    int exitCode = reportEnd(result, user);
    if (exitCode == 0 && user.refusedSourceCount() > 0) {
        exitCode = 1;
    }
    // A run that never started has nothing to sum up.
    const bool started = result.end != BatchEnd::MissingSaveFolder &&
                         !(result.end == BatchEnd::SameOutputs && result.handled == 0);
    if (started) {
        std::fputs(summaryText(result.summary).toUtf8().constData(), stderr);
    }
    // A photo written cut short (named in the summary) is not a clean run either.
    const bool incomplete = !unreadable.isEmpty() || !result.summary.cutShort.isEmpty();
    return exitCode == 0 && incomplete ? 1 : exitCode;
}
