#include "uninstaller/second_stage.h"

#include "platform/delete_at_restart.h"
#include "platform/named_event.h"
#include "platform/process_handle.h"
#include "uninstaller/file_removal.h"
#include "uninstaller/registry_removal.h"
#include "uninstaller/removal_phases.h"

#include <QFile>

namespace qbuninst {
namespace {

constexpr int kPhaseCount = 3;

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

    void endRun(bool completed) {
        // The handle is taken before the first stage is released, so the id
        // cannot meanwhile pass to an unrelated process.
        const platform::ProcessHandle firstStage =
            platform::ProcessHandle::open(data_.sourceProcess());
        platform::NamedEvent event;
        if (event.open(context_.syncEventName)) {
            event.set();
            event.close();
        }
        firstStage.waitForEnd();

        if (completed) {
            DeleteRegistryEntry(context_.registry, platform::RegistryRoot::LocalMachine,
                                kUninstallRoot, uninstallKey_);
            const QString firstStageFile = data_.uninstFile();
            if (!firstStageFile.isEmpty()) {
                QFile::remove(firstStageFile);
            }
            for (const QString& folder : folders_) {
                removeEmptyFolder(folder);
            }
        }
        platform::deleteAtRestart(context_.ownProgramPath);
        QFile::remove(data_.path());
    }

    UninstallData data_;
    SecondStageContext& context_;
    QString uninstallKey_;
    QStringList folders_;
    QDeadlineTimer phaseDeadline_;
};

}  // namespace

int RunSecondStage(const QString& dataFile, SecondStageContext& context) {
    SecondStage(dataFile, context).run();
    return 0;
}

}  // namespace qbuninst
