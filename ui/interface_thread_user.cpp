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

void InterfaceThreadUser::setPaths(const QString& inputPath, const QString& outputPath) {
    onInterfaceThread([&] { user.setPaths(inputPath, outputPath); });
}

bool InterfaceThreadUser::StepProgress() {
    bool cancel = false;
    onInterfaceThread([&] { cancel = user.StepProgress(); });
    return cancel;
}

void InterfaceThreadUser::closeProgress() {
    onInterfaceThread([&] { user.closeProgress(); });
}

OverwriteAnswer InterfaceThreadUser::askOverwrite(const QString& outputPath) {
    OverwriteAnswer answer = OverwriteAnswer::Cancel;
    onInterfaceThread([&] { answer = user.askOverwrite(outputPath); });
    return answer;
}

}  // namespace kobaru
