// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/second_stage.h"

#include "processes/named_event.h"
#include "processes/process_handle.h"
#include "processes/remove_running_program.h"
#include "uninstaller/desktop_caches.h"
#include "uninstaller/file_removal.h"
#include "uninstaller/registry_removal.h"
#include "uninstaller/removal_phases.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qbuninst {
namespace {

constexpr int kPhaseCount = 3;
constexpr int kReleaseRetryMs = 200;

class SecondStage {
  public:
    SecondStage(const QString& dataFile, SecondStageContext& context)
        : data_(dataFile), context_(context) {}

    void run() {
        const bool completed = runPhases();
        endRun(completed);
    }

  private:
    // Everything up to the user closing the completed dialog; false when the
    // run stopped before that.
    bool runPhases() {
        uninstallKey_ = data_.uninstallKey();
        const QString entry = joinKeyPath(kUninstallRoot, uninstallKey_);
        if (uninstallKey_.isEmpty() ||
            !context_.registry.createKey(platform::RegistryRoot::LocalMachine, entry)) {
            context_.view.showError(ErrorNumber::Init);
            return false;
        }
        const QString displayName = context_.registry
                                        .readString(platform::RegistryRoot::LocalMachine, entry,
                                                    QStringLiteral("DisplayName"))
                                        .value_or(QString());
        if (!context_.view.confirm(displayName)) {
            return false;
        }

        UninstallView& view = context_.view;
        view.openProgress(displayName);
        startPhase();
        folders_ = removeInstalledFiles(data_, view);
        nextPhase(0);
        removeMenuGroups(data_, context_.registry, view);
        refreshDesktopCaches(data_.list(sections::kFiles));
        nextPhase(1);
        removeRegistryKeys(data_, context_.registry, view);
        nextPhase(2);
        view.completeAndWaitForClose();
        return true;
    }

    void startPhase() { phaseDeadline_ = QDeadlineTimer(context_.minimumPhaseMs); }

    // Keeps the finished phase on screen for its minimum time, then marks it
    // done and the next one current.
    void nextPhase(int finished) {
        UninstallView& view = context_.view;
        view.pumpMessagesUntil(phaseDeadline_);
        view.setMarker(finished, MarkerState::Done);
        if (finished + 1 < kPhaseCount) {
            view.setMarker(finished + 1, MarkerState::Current);
        }
        view.pumpMessagesUntil(QDeadlineTimer(0));
        startPhase();
    }

    // Sets the event and waits for the first stage to end. Every first stage
    // waits on the same event, so with two uninstallers at once a set may
    // release the other run's first stage, and two sets that meet before a
    // woken waiter has taken the first count once: the event is set again
    // until our own first stage has ended.
    void releaseFirstStage(const platform::ProcessHandle& firstStage) {
        platform::NamedEvent event;
        if (!event.open(context_.syncEventName)) {
            firstStage.waitForEnd();
            return;
        }
        do {
            event.set();
        } while (!firstStage.waitForEnd(kReleaseRetryMs));
    }

    void endRun(bool completed) {
        // The handle is taken before the first stage is released, so the id
        // cannot meanwhile pass to an unrelated process.
        const platform::ProcessHandle firstStage =
            platform::ProcessHandle::open(data_.sourceProcess());
        releaseFirstStage(firstStage);

        if (completed) {
            DeleteRegistryEntry(context_.registry, platform::RegistryRoot::LocalMachine,
                                kUninstallRoot, uninstallKey_);
            removeEmptiedKeys(data_, context_.registry);
            const QString firstStageFile = data_.uninstFile();
            if (!firstStageFile.isEmpty()) {
                QFile::remove(firstStageFile);
            }
            for (const QString& folder : folders_) {
                removeEmptyFolder(folder);
            }
        }
        // Windows can only schedule the running copy's deletion for the next
        // restart; here it goes at once.
        platform::removeRunningProgram(context_.ownProgramPath);
        QFile::remove(data_.path());
        // The private folder that held them goes too, unless another run's
        // files are still in it.
        removeEmptyFolder(QFileInfo(data_.path()).absolutePath());
    }

    UninstallData data_;
    SecondStageContext& context_;
    QString uninstallKey_;
    QStringList folders_;
    QDeadlineTimer phaseDeadline_;
};

}  // namespace

QString syncEventNameFor(const QString& privateFolder) {
    const QByteArray digest = QCryptographicHash::hash(QDir::cleanPath(privateFolder).toUtf8(),
                                                       QCryptographicHash::Sha256);
    return kSyncEventName + u'.' + QString::fromLatin1(digest.toHex().left(16));
}

int RunSecondStage(const QString& dataFile, SecondStageContext& context) {
    SecondStage(dataFile, context).run();
    return 0;
}

}  // namespace qbuninst
