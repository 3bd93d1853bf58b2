// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes/process_start.h"

#include <QFile>

#include <spawn.h>
#include <vector>

// Starts a program directly through posix_spawn, passing on this process's environment.
// startProcess() builds the argv, while SpawnActions holds the steps the child runs before the
// program: changing folder, then closing every descriptor from 3 up. The child is not waited for
// here, so reaping it is left to the caller.
extern char** environ;

namespace platform {
namespace {

class SpawnActions {
  public:
    SpawnActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnActions() {
        // Only a list that was initialised may be destroyed.
        if (ok_) {
            ::posix_spawn_file_actions_destroy(&actions_);
        }
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    // Must succeed before get() is used; an empty folder adds no step, so the child keeps this
    // process's folder.
    bool prepare(const QByteArray& folder) {
        return ok_ &&
               (folder.isEmpty() ||
                ::posix_spawn_file_actions_addchdir_np(&actions_, folder.constData()) == 0) &&
               ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0;
    }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

}  // namespace

pid_t startProcess(const QString& program, const QStringList& arguments,
                   const QString& workingFolder) {
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> texts{path};
    for (const QString& argument : arguments) {
        texts.push_back(argument.toLocal8Bit());
    }
    std::vector<char*> argv;
    // The pointers are taken once texts is complete and stay valid only while it is left
    // unchanged, so it must outlive the spawn call.
    for (QByteArray& text : texts) {
        argv.push_back(text.data());
    }
    // argv carries no count; the null pointer marks its end.
    argv.push_back(nullptr);

    SpawnActions actions;
    if (!actions.prepare(QFile::encodeName(workingFolder))) {
        return -1;
    }
    pid_t pid = -1;
    // glibc's posix_spawn reports a failed exec (missing file, no execute
    // permission, a failed chdir) as its result, not as a child exiting 127.
    if (::posix_spawn(&pid, path.constData(), actions.get(), nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

}  // namespace platform
