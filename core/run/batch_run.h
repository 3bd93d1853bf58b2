// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run/batch_user.h"
#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"

#include <QString>
#include <QStringList>

#include <chrono>

#include <memory>
#include <optional>
#include <vector>

namespace kobaru {

// One entry of the file list: a file name inside the load folder, or the
// path of a file below it relative to it ("2024/春/IMG_0001.jpg"), whose
// output goes to the same place below the save folder.
struct BatchItem {
    QString text;
    bool ticked = true;
    // The folder this entry is read from when it is not the run's load folder
    // (kobaru-batch lists files of several folders in one run).
    QString loadFolder;
};

// Where a run takes its items from, one at a time in list order, so that a
// list still arriving (a pipe) need not be whole before the first file is
// converted.
class BatchItemSource {
  public:
    virtual ~BatchItemSource() = default;
    // The number of ticked items when it is known before the run, else -1.
    virtual int tickedCount() const { return -1; }
    // Whether next() can answer without waiting for more of the list; the
    // run writes what it has converted before it waits.
    virtual bool nextIsReady() { return true; }
    // The next item; nothing at the end of the list or when reading it
    // failed (failure()).
    virtual std::optional<BatchItem> next() = 0;
    // Why the list ended early: the run then ends as failed with this
    // failure, `failedPath` naming the list. Nothing when it was read to its end.
    virtual std::optional<Failure> failure() const { return std::nullopt; }
    virtual QString name() const { return {}; }
    // Every item, when the whole list is known before the run; else nothing.
    virtual const std::vector<BatchItem>* whole() const { return nullptr; }
};

// Ticked items whose outputs have one name ("IMG_1.HEIC" and "IMG_1.jpg"
// both give "IMG_1-s.jpg"): the output's path and the inputs' paths, in list
// order.
struct SameOutput {
    QString outputPath;
    QStringList inputPaths;
    bool operator==(const SameOutput&) const = default;
};

// The path an item is read from: its own load folder, else the run's.
QString inputPathOf(const QString& loadFolder, const BatchItem& item);

// Every output name that more than one ticked item of `items` would write,
// in the order of their first items.
std::vector<SameOutput> findSameOutputs(const QString& loadFolder, const QString& saveFolder,
                                        const std::vector<BatchItem>& items,
                                        const QString& addName);

// What a run does with an output file that exists already, before any
// answer: ask, replace every one ("全て上書" from the start) or keep every
// one ("全てスキップ" from the start). A file that is one of the run's own
// sources is never replaced by the policy alone (allowReplacingSources).
enum class ExistingFilePolicy { Ask, ReplaceAll, KeepAll };

enum class BatchEnd {
    Completed,          // every ticked file handled
    Cancelled,          // the user's cancel, seen after a file
    Aborted,            // the answer "全て中止"
    MissingSaveFolder,  // nothing was done
    SameOutputs,        // items would write one name: `sameOutputs` (none written
                        // for a list known whole, the earlier ones for a list read on)
    Failed,             // a fault of the whole run; `failure` says why
};

// A ticked file that could not be converted, and why (`failure.kind` is the
// reason's kind, `failure.path` the file the fault met: the source or its
// output).
struct FileFailure {
    QString sourcePath;
    Failure failure;
    bool operator==(const FileFailure&) const = default;
};

// Whether and why a run ended before its last ticked file.
enum class RunStop {
    None,     // every ticked file was handled
    ByUser,   // a cancel or the answer "全て中止"
    ByFault,  // a fault of the whole run (BatchResult::failure)
};

// What a run did, for the summary at its end.
struct BatchSummary {
    int written = 0;  // whole: cut-short ones are counted apart
    int skipped = 0;  // kept: the user chose not to replace them
    // The files that failed, in list order: each file's own failures, then
    // the one a fault of the whole run met, if any.
    std::vector<FileFailure> failures;
    RunStop stop = RunStop::None;
    // For a stopped run, the ticked files it never reached; -1 when the
    // list's length is not known (a list read as it arrives).
    int left = -1;
    qint64 bytesBefore = 0;  // the sources of the written files
    qint64 bytesAfter = 0;   // the written files
    std::chrono::milliseconds elapsed{0};
    // The sources whose files stayed over the file-size limit even at the
    // lowest quality (written at that quality), in list order.
    QStringList overSizeLimit;
    // The sources whose data ended before their picture did: written with
    // the missing part filled in, and not counted in `written`, in list
    // order.
    QStringList cutShort;
};

struct BatchResult {
    BatchEnd end = BatchEnd::Completed;
    std::optional<Failure> failure;  // for MissingSaveFolder and Failed: the run's fault
    int handled = 0;                 // ticked files converted, skipped or failed on their own
    QString failedPath;              // for Failed: the source file the run's fault met
    BatchSummary summary;
    std::vector<SameOutput> sameOutputs;  // for SameOutputs
};

// Converts every ticked entry into the save folder, in list order, asking
// before it replaces a file. A file that cannot be read or converted is
// counted and named in the summary, and the run goes on; a fault of the
// whole run (stopsTheRun: the save folder gone, a full disk, …) ends it at
// that file: the files before it are written, none after it. Files are
// replaced whole (a temporary file renamed over the target), so a failed
// file leaves the old one intact.
class BatchRun {
  public:
    BatchRun(QString loadFolder, QString saveFolder, std::vector<BatchItem> items,
             ConversionSettings settings);
    // Items as they come; without a known count the progress shows total -1.
    BatchRun(QString loadFolder, QString saveFolder, std::unique_ptr<BatchItemSource> items,
             ConversionSettings settings);

    // The window's size field held no integer: every ticked file fails with
    // `failure`, so the run ends at the first one (after the save-folder
    // check, the progress and any question for that file, as a fault of the
    // whole run does).
    void setSizeError(Failure failure) { sizeError_ = std::move(failure); }

    // Converts up to `jobs` files at once. The bytes written, the questions
    // and their order, and the end of the run are those of one at a time.
    void setJobs(int jobs) { jobs_ = jobs < 1 ? 1 : jobs; }

    // A run never replaces a file it wrote itself unless allowed: with a
    // list known whole it finds the items that would write one name before
    // the first file and ends at once (SameOutputs); with a list read on, it
    // ends at the first such item. Allowed (the user agreed), the later item
    // replaces the earlier one's file.
    void allowSameOutputs(bool allow) { sameOutputsAllowed_ = allow; }

    void setExistingFilePolicy(ExistingFilePolicy policy) { existingFiles_ = policy; }

    // An output that would replace one of the run's sources (the photo
    // itself with an empty suffix into its own folder, or another listed
    // photo) is asked about with the source question, even after "全て上書",
    // and kept under "全てスキップ". Allowed, it is an existing file like
    // any other.
    void allowReplacingSources(bool allow) { replacingSourcesAllowed_ = allow; }

    BatchResult run(BatchUser& user);

  private:
    QString loadFolder_;
    QString saveFolder_;
    std::unique_ptr<BatchItemSource> items_;
    ConversionSettings settings_;
    std::optional<Failure> sizeError_;
    int jobs_ = 1;
    bool sameOutputsAllowed_ = false;
    ExistingFilePolicy existingFiles_ = ExistingFilePolicy::Ask;
    bool replacingSourcesAllowed_ = false;
};

}  // namespace kobaru
