#include "core/batch_run.h"

#include "core/conversion_error.h"
#include "core/jpeg_image.h"
#include "core/output_file_name.h"
#include "core/worker_pool.h"
#include "platform/file_status.h"
#include "platform/path_rules.h"

#include <atomic>
#include <deque>
#include <future>
#include <memory>
#include <optional>

namespace kobaru {
namespace {

struct Converted {
    QByteArray bytes;
    std::optional<QString> error;
};

Converted convertCatching(const QString& inputPath, const BatchOptions& options) {
    try {
        return {convertFile(inputPath, options), std::nullopt};
    } catch (const ConversionError& e) {
        return {{}, e.text()};
    } catch (const std::bad_alloc&) {
        return {{}, texts::outOfMemory()};
    }
}

QString samePathKey(const QString& path) {
    return platform::absoluteCleanPath(path);
}

bool fileExists(const QString& path) {
    return platform::pathExists(path) && !platform::isFolder(path);
}

// The ticked files between being decided on and being written. With one job
// every file is converted as it is handed in; with more, conversions run on
// worker threads while the run goes on asking, and the results are written
// strictly in list order.
class ConversionQueue {
  public:
    ConversionQueue(int jobs, const BatchOptions& options, BatchUser& user)
        : window_(jobs > 1 ? kWindowPerJob * jobs : 1), options_(options), user_(user) {
        if (jobs > 1) {
            pool_.emplace(jobs);
        }
    }

    ~ConversionQueue() { abandon(); }

    // Hands in one ticked file; `convert` false for a file the user chose to
    // keep, which only counts.
    void submit(const QString& inputPath, const QString& outputPath, bool convert) {
        Pending pending{inputPath, outputPath, samePathKey(outputPath), {}, convert};
        if (convert) {
            auto promise = std::make_shared<std::promise<Converted>>();
            pending.result = promise->get_future();
            if (pool_) {
                pool_->post([promise, inputPath, this] {
                    promise->set_value(abandoned_ ? Converted{}
                                                  : convertCatching(inputPath, options_));
                });
            } else {
                promise->set_value(convertCatching(inputPath, options_));
            }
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
            for (const Pending& p : pending_) {
                if (p.outputKey == inputKey || p.outputKey == outputKey) {
                    return true;
                }
            }
            return false;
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
    bool cancelled() const { return cancelled_; }
    const std::optional<QString>& failure() const { return failure_; }
    const QString& failedPath() const { return failedPath_; }

  private:
    struct Pending {
        QString inputPath;
        QString outputPath;
        QString outputKey;
        std::future<Converted> result;
        bool convert;
    };

    bool writeOldest() {
        Pending pending = std::move(pending_.front());
        pending_.pop_front();
        if (pending.convert) {
            Converted converted = pending.result.get();
            try {
                if (converted.error) {
                    throw ConversionError(*converted.error);
                }
                writeJpegFile(pending.outputPath, converted.bytes);
            } catch (const ConversionError& e) {
                failure_ = e.text();
                failedPath_ = pending.inputPath;
                abandon();
                return false;
            }
        }
        ++handled_;
        if (user_.StepProgress()) {
            cancelled_ = true;
            abandon();
            return false;
        }
        return true;
    }

    // Drops the pending files unwritten; conversions not yet started are skipped.
    void abandon() {
        abandoned_ = true;
        for (Pending& p : pending_) {
            if (p.result.valid()) {
                p.result.wait();
            }
        }
        pending_.clear();
    }

    // How many files may be ahead of the oldest unwritten one. More than the
    // number of workers, so that a worker finishing a small file can start
    // the next one while a large one ahead of it is still in work; only
    // `jobs` are decoded at a time, the others wait as encoded bytes.
    static constexpr int kWindowPerJob = 4;
    const int window_;
    const BatchOptions& options_;
    BatchUser& user_;
    std::deque<Pending> pending_;
    std::atomic<bool> abandoned_ = false;
    int handled_ = 0;
    bool cancelled_ = false;
    std::optional<QString> failure_;
    QString failedPath_;
    std::optional<WorkerPool> pool_;  // last: its threads end before the rest goes
};

}  // namespace

BatchRun::BatchRun(QString loadFolder, QString saveFolder, std::vector<BatchItem> items,
                   BatchOptions options)
    : loadFolder_(std::move(loadFolder)),
      saveFolder_(std::move(saveFolder)),
      items_(std::move(items)),
      options_(std::move(options)) {}

BatchResult BatchRun::run(BatchUser& user) {
    const QString loadFolder = platform::StripTrailingDelimiter(loadFolder_);
    const QString saveFolder = platform::StripTrailingDelimiter(saveFolder_);
    if (!platform::FolderCheck(saveFolder_)) {
        return {BatchEnd::MissingSaveFolder, texts::missingSaveFolder(), 0, {}};
    }

    int total = 0;
    for (const BatchItem& item : items_) {
        total += item.ticked ? 1 : 0;
    }
    user.showProgress(total);

    BatchEnd end = BatchEnd::Completed;
    bool overwriteAll = false;
    ConversionQueue queue(jobs_, options_, user);
    for (const BatchItem& item : items_) {
        if (!item.ticked) {
            continue;
        }
        const QString folder = item.loadFolder.isEmpty()
                                   ? loadFolder
                                   : platform::StripTrailingDelimiter(item.loadFolder);
        const QString inputPath = folder + platform::kPathDelimiter + item.text;
        const QString outputPath = OutputFileName(saveFolder, item.text, options_.addName);
        if (!queue.makeRoomFor(inputPath, outputPath)) {
            break;
        }
        user.setPaths(inputPath, outputPath);

        bool convert = true;
        if (!overwriteAll && fileExists(outputPath)) {
            switch (user.askOverwrite(outputPath)) {
                case OverwriteAnswer::Yes:
                    break;
                case OverwriteAnswer::No:
                    convert = false;
                    break;
                case OverwriteAnswer::All:
                    overwriteAll = true;
                    break;
                case OverwriteAnswer::Cancel:
                    end = BatchEnd::Aborted;
                    break;
            }
        }
        if (end == BatchEnd::Aborted) {
            break;
        }
        queue.submit(inputPath, outputPath, convert);
    }
    queue.finish();
    user.closeProgress();

    if (queue.failure()) {
        return {BatchEnd::Failed, *queue.failure(), queue.handled(), queue.failedPath()};
    }
    if (queue.cancelled()) {
        return {BatchEnd::Cancelled, {}, queue.handled(), {}};
    }
    return {end, {}, queue.handled(), {}};
}

}  // namespace kobaru
