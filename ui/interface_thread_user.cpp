// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/interface_thread_user.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace kobaru {

InterfaceThreadUser::InterfaceThreadUser(BatchUser& user, QObject* context)
    : user(user), context(context) {}

template <typename Call>
void InterfaceThreadUser::onInterfaceThread(Call call) {
    if (QThread::currentThread() == context->thread()) {
        call();  // a blocking call to the own thread would wait forever
        return;
    }
    QMetaObject::invokeMethod(context, call, Qt::BlockingQueuedConnection);
}

void InterfaceThreadUser::showProgress(int totalCount) {
    onInterfaceThread([&] { user.showProgress(totalCount); });
}

// The run need not wait for the paths to be shown: they are posted, and the
// next call that answers (a step, a question, the close) comes after them.
void InterfaceThreadUser::setPaths(const QString& inputPath, const QString& outputPath) {
    if (QThread::currentThread() == context->thread()) {
        user.setPaths(inputPath, outputPath);
        return;
    }
    QMetaObject::invokeMethod(
        context, [this, inputPath, outputPath] { user.setPaths(inputPath, outputPath); },
        Qt::QueuedConnection);
}

StepAnswer InterfaceThreadUser::StepProgress() {
    StepAnswer answer = StepAnswer::GoOn;
    onInterfaceThread([&] { answer = user.StepProgress(); });
    return answer;
}

void InterfaceThreadUser::closeProgress() {
    onInterfaceThread([&] { user.closeProgress(); });
}

OverwriteAnswer InterfaceThreadUser::askOverwrite(const QString& outputPath) {
    OverwriteAnswer answer = OverwriteAnswer::Cancel;
    onInterfaceThread([&] { answer = user.askOverwrite(outputPath); });
    return answer;
}

OverwriteAnswer InterfaceThreadUser::askReplaceSource(const QString& outputPath) {
    OverwriteAnswer answer = OverwriteAnswer::Cancel;
    onInterfaceThread([&] { answer = user.askReplaceSource(outputPath); });
    return answer;
}

}  // namespace kobaru
