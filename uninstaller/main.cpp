// SPDX-License-Identifier: GPL-3.0-or-later
// qbuninst: removes what an installation of Kobaru put on the machine.
// Started with "/s" by the menu's uninstall entry; starts a temporary copy
// of itself with "/u" and the data file's path.
#include "uninstaller/command_line.h"
#include "uninstaller/dialog_view.h"
#include "uninstaller/first_stage.h"
#include "uninstaller/second_stage.h"
#include "uninstaller/store_registry_access.h"
#include "uninstaller/texts.h"
#include "uninstaller/uninstall_block.h"

#include <QApplication>
#include <QIcon>

// Turns the command line into a start mode and runs one branch: the first stage, the second stage,
// or an advice box for a direct start. The stages meet across processes, as the copy started by
// RunFirstStage enters main again and takes the SecondStage branch with the data file's path. The
// exit status is 0 in each case and says nothing about success.
int main(int argc, char** argv) {
    // Must come first: the message boxes, arguments() and applicationFilePath() depend on the
    // application object.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qbuninst"));
    QApplication::setApplicationDisplayName(qbuninst::texts::kCaption);
    QApplication::setApplicationVersion(QStringLiteral("3.30"));
    QApplication::setOrganizationName(QStringLiteral("Quillbay"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/qbuninst/qbuninst.png")));

    const qbuninst::StartRequest request =
        qbuninst::parseArgumentText(qbuninst::argumentText(QApplication::arguments()));
    switch (request.mode) {
        case qbuninst::StartMode::FirstStage: {
            // /proc/self/exe opens the running program even if its file has since been renamed or
            // unlinked; the second path is an ordinary one that can be recorded.
            const qbuninst::FirstStageContext context{
                QStringLiteral("/proc/self/exe"), QApplication::applicationFilePath(),
                [](qbuninst::ErrorNumber number) { qbuninst::ShowErrorMessage(number); }};
            qbuninst::RunFirstStage(context);
            break;
        }
        case qbuninst::StartMode::SecondStage: {
            // Declared before the context, so both live until RunSecondStage has returned.
            qbuninst::StoreRegistryAccess registry;
            qbuninst::DialogView view;
            qbuninst::SecondStageContext context{registry, view,
                                                 QApplication::applicationFilePath()};
            qbuninst::RunSecondStage(request.dataFile, context);
            break;
        }
        case qbuninst::StartMode::Advice: {
            // The block's content is not used, just whether there is one.
            const bool packed =
                qbuninst::ReadAppendedBlock(QStringLiteral("/proc/self/exe")).has_value();
            qbuninst::showAdvice(
                qbuninst::adviceText(QApplication::applicationFilePath(), packed));
            break;
        }
    }
    return 0;
}
