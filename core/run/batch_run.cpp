// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/batch_run.h"

#include "core/base/conversion_error.h"
#include "core/run/conversion_scheduler.h"
#include "core/run/failure_scope.h"
#include "core/formats/photo_image.h"
#include "core/run/output_file_name.h"
#include "files/file_status.h"
#include "files/path_rules.h"
#include "files/sub_folders.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace kobaru {
namespace {

// By identity, not by text: the save folder may be the load folder under
// another name (a symbolic link), and a file read must not be one an
// earlier pending file replaces.
QString samePathKey(const QString& path) {
    return platform::sameFileKey(path);
}

bool fileExists(const QString& path) {
    return platform::pathExists(path) && !platform::isFolder(path);
}

// What a conversion costs, roughly: the size of its file.
std::uint64_t conversionCost(const QString& inputPath) {
    return static_cast<std::uint64_t>(std::max<qint64>(platform::fileSize(inputPath), 0));
}

// The ticked files between being decided on and being written. Conversions
// run ahead on worker threads while the run goes on through the list; the
// results are written strictly in list order, and the user hears of each
// file (its paths, its question, its step) in list order too, exactly as if
// they were converted one at a time.
class ConversionQueue {
  public:
    ConversionQueue(int jobs, const ConversionSettings& settings,
                    const std::optional<Failure>& sizeError, QString saveFolder, BatchUser& user)
        : window_(jobs > 1 ? kWindowPerJob * jobs : 1),
          saveFolder_(std::move(saveFolder)),
          user_(user),
          scheduler_(jobs - 1,
                     [&settings, &sizeError](const QString& inputPath, const StopFlag& stop) {
                         if (sizeError) {
                             throw ConversionError(*sizeError);
                         }
                         return convertFile(inputPath, settings, &stop);
                     }) {
        scheduler_.followStop(user.cancelNow());
    }

    ~ConversionQueue() { abandon(); }

    // Hands in one ticked file, written to `outputPath` inside the folder
    // `outputSubFolder` of the save folder (empty: the save folder itself);
    // `convert` false for a file the user chose to keep, which only counts;
    // `pathsShown` when the user has already seen its paths (with its
    // question).
    void submit(const QString& inputPath, const QString& outputPath, const QString& outputSubFolder,
                bool convert, bool pathsShown) {
        Pending pending{inputPath,       outputPath, samePathKey(outputPath),
                        outputSubFolder, nullptr,    pathsShown};
        if (convert) {
            pending.job = scheduler_.submit(inputPath, conversionCost(inputPath));
        }
        pending_.push_back(std::move(pending));
    }

    // Writes files, oldest first, until fewer than the window are pending and none
    // pending writes `inputPath` or `outputPath` (a later file must see the
    // earlier ones on disk, as it would one at a time). False when the run
    // has to end.
    bool makeRoomFor(const QString& inputPath, const QString& outputPath) {
        const QString inputKey = samePathKey(inputPath);
        const QString outputKey = samePathKey(outputPath);
        auto touches = [&] {
            return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) {
                return p.outputKey == inputKey || p.outputKey == outputKey;
            });
        };
        while (!pending_.empty() && (static_cast<int>(pending_.size()) >= window_ || touches())) {
            if (!writeOldest()) {
                return false;
            }
        }
        return true;
    }

    // Writes every pending file. False when the run has to end.
    bool finish() {
        while (!pending_.empty()) {
            if (!writeOldest()) {
                return false;
            }
        }
        return true;
    }

    int handled() const { return handled_; }
    const BatchSummary& summary() const { return summary_; }
    bool cancelled() const { return cancelled_; }
    const std::optional<Failure>& failure() const { return failure_; }
    const QString& failedPath() const { return failedPath_; }

  private:
    struct Pending {
        QString inputPath;
        QString outputPath;
        QString outputKey;
        QString outputSubFolder;
        std::shared_ptr<ConversionScheduler::Job> job;  // none: kept, not converted
        bool pathsShown;
    };

    bool writeOldest() {
        Pending pending = std::move(pending_.front());
        pending_.pop_front();
        if (!pending.pathsShown) {
            user_.setPaths(pending.inputPath, pending.outputPath);
        }
        if (pending.job) {
            ConversionResult converted = scheduler_.take(pending.job);
            if (converted.stopped) {  // the user cancelled while it was in work
                cancelled_ = true;
                abandon();
                return false;
            }
            if (const std::optional<Failure> failed = write(pending, converted)) {
                summary_.failures.push_back({pending.inputPath, *failed});
                if (stopsTheRun(*failed, saveFolder_)) {
                    failure_ = failed;
                    failedPath_ = pending.inputPath;
                    abandon();
                    return false;
                }
            }
        } else {
            ++summary_.skipped;
        }
        ++handled_;
        if (user_.StepProgress() == StepAnswer::Cancel) {
            cancelled_ = true;
            abandon();
            return false;
        }
        return true;
    }

    // Writes the file's conversion; its failure, if any.
    std::optional<Failure> write(const Pending& pending, const ConversionResult& converted) {
        try {
            if (converted.failure) {
                throw ConversionError(*converted.failure);
            }
            // The folders are made as the file is written, in list
            // order, so that a file an earlier item wrote in the way is
            // met as it would be one at a time.
            if (!platform::makeSubFolders(saveFolder_, pending.outputSubFolder)) {
                throw ConversionError(Failure{FailureKind::CannotCreate, pending.outputPath, errno});
            }
            writePhotoFile(pending.outputPath, converted.converted.bytes,
                           converted.converted.sourceTimes);
        } catch (const ConversionError& e) {
            return withPath(e.failure(), pending.inputPath);
        }
        count(pending.inputPath, converted.converted);
        return std::nullopt;
    }

    void count(const QString& inputPath, const ConvertedFile& written) {
        if (written.cutShort) {
            summary_.cutShort.append(inputPath);
        } else {
            ++summary_.written;
        }
        summary_.bytesBefore += written.sourceBytes;
        summary_.bytesAfter += written.bytes.size();
        if (written.overSizeLimit) {
            summary_.overSizeLimit.append(inputPath);
        }
    }

    // Drops the pending files unwritten; conversions in work stop early.
    void abandon() {
        scheduler_.stopAll();
        pending_.clear();
    }

    // How many files may be ahead of the oldest unwritten one. More than the
    // number of workers, so that the workers can take the largest of them
    // first and a worker finishing a small file can start the next one while
    // a large one ahead of it is still in work; only `jobs` are decoded at a
    // time, the others wait as encoded bytes or not yet started. Four a job
    // left the other workers idle behind a progressive photo five times the
    // size of the rest (a batch of 31 photos took 8 % longer with two jobs).
    static constexpr int kWindowPerJob = 8;
    const int window_;
    const QString saveFolder_;
    BatchUser& user_;
    std::deque<Pending> pending_;
    int handled_ = 0;
    BatchSummary summary_;
    bool cancelled_ = false;
    std::optional<Failure> failure_;
    QString failedPath_;
    ConversionScheduler scheduler_;  // last: its threads end before the rest goes
};

// The items of a list known whole before the run.
class ItemsOfAList : public BatchItemSource {
  public:
    explicit ItemsOfAList(std::vector<BatchItem> items) : items_(std::move(items)) {}
    int tickedCount() const override {
        return static_cast<int>(std::count_if(items_.begin(), items_.end(),
                                              [](const BatchItem& item) { return item.ticked; }));
    }
    std::optional<BatchItem> next() override {
        if (next_ == items_.size()) {
            return std::nullopt;
        }
        return items_[next_++];
    }
    const std::vector<BatchItem>* whole() const override { return &items_; }

  private:
    std::vector<BatchItem> items_;
    std::size_t next_ = 0;
};

// How the summary tells a run that ended early, and how many of its
// `ticked` files (-1 unknown) it never reached.
void noteStop(BatchResult& result, int ticked) {
    BatchSummary& summary = result.summary;
    switch (result.end) {
        case BatchEnd::Completed:
        case BatchEnd::MissingSaveFolder:
            return;
        case BatchEnd::Cancelled:
        case BatchEnd::Aborted:
            summary.stop = RunStop::ByUser;
            break;
        case BatchEnd::SameOutputs:
        case BatchEnd::Failed:
            summary.stop = RunStop::ByFault;
            break;
    }
    const int reached =
        summary.written + summary.skipped + static_cast<int>(summary.failures.size());
    summary.left = ticked < 0 ? -1 : ticked - reached;
}

}  // namespace

QString inputPathOf(const QString& loadFolder, const BatchItem& item) {
    const QString folder = item.loadFolder.isEmpty()
                               ? platform::StripTrailingDelimiter(loadFolder)
                               : platform::StripTrailingDelimiter(item.loadFolder);
    return folder + platform::kPathDelimiter + item.text;
}

std::vector<SameOutput> findSameOutputs(const QString& loadFolder, const QString& saveFolder,
                                        const std::vector<BatchItem>& items,
                                        const QString& addName) {
    std::vector<SameOutput> found;
    // Each output name's first item, and its place in `found` once shared.
    struct FirstWriter {
        QString inputPath;
        std::optional<std::size_t> shared;
    };
    std::unordered_map<QString, FirstWriter> writers;
    const QString folder = platform::StripTrailingDelimiter(saveFolder);
    for (const BatchItem& item : items) {
        if (!item.ticked) {
            continue;
        }
        const QString outputPath = OutputFileName(folder, item.text, addName);
        const QString inputPath = inputPathOf(loadFolder, item);
        const auto [writer, first] = writers.try_emplace(outputPath, FirstWriter{inputPath, {}});
        if (first) {
            continue;
        }
        if (!writer->second.shared) {
            writer->second.shared = found.size();
            found.push_back({outputPath, {writer->second.inputPath}});
        }
        found[*writer->second.shared].inputPaths.append(inputPath);
    }
    return found;
}

BatchRun::BatchRun(QString loadFolder, QString saveFolder, std::vector<BatchItem> items,
                   ConversionSettings settings)
    : BatchRun(std::move(loadFolder), std::move(saveFolder),
               std::make_unique<ItemsOfAList>(std::move(items)), std::move(settings)) {}

BatchRun::BatchRun(QString loadFolder, QString saveFolder,
                   std::unique_ptr<BatchItemSource> items, ConversionSettings settings)
    : loadFolder_(std::move(loadFolder)),
      saveFolder_(std::move(saveFolder)),
      items_(std::move(items)),
      settings_(std::move(settings)) {}

BatchResult BatchRun::run(BatchUser& user) {
    const QString loadFolder = platform::StripTrailingDelimiter(loadFolder_);
    const QString saveFolder = platform::StripTrailingDelimiter(saveFolder_);
    if (!platform::FolderCheck(saveFolder_)) {
        return {BatchEnd::MissingSaveFolder,
                // A file where the folder was is said as such.
                Failure{FailureKind::MissingSaveFolder, saveFolder_,
                        platform::pathExists(saveFolder) ? ENOTDIR : 0},
                0,
                {},
                {},
                {}};
    }

    if (!sameOutputsAllowed_ && items_->whole() != nullptr) {
        std::vector<SameOutput> same =
            findSameOutputs(loadFolder, saveFolder, *items_->whole(), settings_.AddName);
        if (!same.empty()) {
            return {BatchEnd::SameOutputs, {}, 0, {}, {}, std::move(same)};
        }
    }

    const auto started = std::chrono::steady_clock::now();
    user.showProgress(items_->tickedCount());
    // The outputs this run converts, by name, with the inputs that write them.
    std::unordered_map<QString, QString> writtenBy;
    std::optional<SameOutput> sameOutput;

    BatchEnd end = BatchEnd::Completed;
    bool overwriteAll = existingFiles_ == ExistingFilePolicy::ReplaceAll;
    bool keepAll = existingFiles_ == ExistingFilePolicy::KeepAll;
    // The run's sources by identity: an output that is one of them is asked
    // about apart. A list known whole is known at once; one read on adds each
    // item as it comes.
    std::unordered_set<QString> sources;
    const bool guardSources = !replacingSourcesAllowed_;
    if (guardSources && items_->whole() != nullptr) {
        for (const BatchItem& item : *items_->whole()) {
            if (item.ticked) {
                sources.insert(samePathKey(inputPathOf(loadFolder, item)));
            }
        }
    }
    ConversionQueue queue(jobs_, settings_, sizeError_, saveFolder, user);
    for (;;) {
        // Files converted so far are written before the run waits for more
        // of a list, so that each appears as soon as it can.
        if (!items_->nextIsReady() && !queue.finish()) {
            break;
        }
        const std::optional<BatchItem> next = items_->next();
        if (!next) {
            break;
        }
        const BatchItem& item = *next;
        if (!item.ticked) {
            continue;
        }
        const QString inputPath = inputPathOf(loadFolder, item);
        const QString outputPath = OutputFileName(saveFolder, item.text, settings_.AddName);
        if (guardSources && items_->whole() == nullptr) {
            sources.insert(samePathKey(inputPath));
        }
        // A file this run converted earlier under the same name: replaced
        // without a question when allowed, else the run ends here.
        const auto earlier = writtenBy.find(outputPath);
        const bool ownOutput = earlier != writtenBy.end();
        if (ownOutput && !sameOutputsAllowed_) {
            sameOutput = SameOutput{outputPath, {earlier->second, inputPath}};
            break;
        }
        // An item of a folder tree ("2024/春/IMG_0001.jpg") is written to the
        // same place in the save folder's tree.
        const QString outputSubFolder = platform::folderPart(item.text);
        if (!queue.makeRoomFor(inputPath, outputPath)) {
            break;
        }
        const bool exists = !ownOutput && fileExists(outputPath);
        const bool replacesSource = exists && guardSources && sources.contains(samePathKey(outputPath));
        if (!exists || (overwriteAll && !replacesSource) || keepAll) {
            const bool convert = !exists || !keepAll;
            queue.submit(inputPath, outputPath, outputSubFolder, convert, false);
            if (convert) {
                writtenBy.insert_or_assign(outputPath, inputPath);
            }
            continue;
        }
        // A question waits until every earlier file is written: one at a
        // time, a failure or a cancel before it would never have let it be
        // asked.
        if (!queue.finish()) {
            break;
        }
        user.setPaths(inputPath, outputPath);
        const OverwriteAnswer answer =
            replacesSource ? user.askReplaceSource(outputPath) : user.askOverwrite(outputPath);
        bool convert = false;
        switch (answer) {
            case OverwriteAnswer::Yes:
                convert = !replacesSource;
                break;
            case OverwriteAnswer::All:
                convert = !replacesSource;
                overwriteAll = true;
                break;
            case OverwriteAnswer::ReplaceSource:
                convert = true;
                break;
            case OverwriteAnswer::No:
                break;
            case OverwriteAnswer::SkipAll:
                keepAll = true;
                break;
            case OverwriteAnswer::Cancel:
                end = BatchEnd::Aborted;
                break;
        }
        if (end == BatchEnd::Aborted) {
            break;
        }
        queue.submit(inputPath, outputPath, outputSubFolder, convert, true);
        if (convert) {
            writtenBy.insert_or_assign(outputPath, inputPath);
        }
    }
    const bool written = queue.finish();
    user.closeProgress();

    BatchResult result{end, {}, queue.handled(), {}, queue.summary(), {}};
    if (sameOutput && written) {
        result.end = BatchEnd::SameOutputs;
        result.sameOutputs = {*sameOutput};
    } else if (queue.failure()) {
        result.end = BatchEnd::Failed;
        result.failure = queue.failure();
        result.failedPath = queue.failedPath();
    } else if (const std::optional<Failure> failure =
                   written && end == BatchEnd::Completed && !queue.cancelled()
                       ? items_->failure()
                       : std::nullopt) {
        // A list that could not be read on ends the run like a file that
        // fails, after the files before it.
        result.end = BatchEnd::Failed;
        result.failure = failure;
        result.failedPath = items_->name();
    } else if (queue.cancelled()) {
        result.end = BatchEnd::Cancelled;
    }
    noteStop(result, items_->tickedCount());
    result.summary.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    return result;
}

}  // namespace kobaru
