// SPDX-License-Identifier: GPL-3.0-or-later
// qbuninst: removes what an installation of Kobaru put on the machine.
// Started with "/s" by the menu's uninstall entry; starts a temporary copy
// of itself with "/u" and the data file's path. Without a display (over
// ssh) both stages talk through the terminal instead of windows.
#include "uninstaller/command_line.h"
#include "uninstaller/dialog_view.h"
#include "uninstaller/first_stage.h"
#include "uninstaller/second_stage.h"
#include "uninstaller/store_registry_access.h"
#include "uninstaller/terminal_view.h"
#include "uninstaller/texts.h"
#include "uninstaller/uninstall_block.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <iostream>
#include <memory>

namespace {

// The application: with windows when they can be shown, else one without
// any (a QApplication without a display would abort the program).
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, bool windows) {
    std::unique_ptr<QCoreApplication> app;
    if (windows) {
        app = std::make_unique<QApplication>(argc, argv);
        QApplication::setApplicationDisplayName(qbuninst::texts::kCaption);
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/qbuninst/qbuninst.png")));
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("qbuninst"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.30"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quillbay"));
    return app;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    if (qbuninst::asksForHelp(arguments)) {
        std::fputs(qbuninst::texts::kUsage.toUtf8().constData(), stdout);
        return 0;
    }
    const bool windows = qbuninst::windowsCanShowHere();
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv, windows);

    const qbuninst::StartRequest request =
        qbuninst::parseArgumentText(qbuninst::argumentText(QCoreApplication::arguments()));
    switch (request.mode) {
        case qbuninst::StartMode::FirstStage: {
            bool failed = false;
            const qbuninst::FirstStageContext context{
                QStringLiteral("/proc/self/exe"), QCoreApplication::applicationFilePath(),
                [&](qbuninst::ErrorNumber number) {
                    failed = true;
                    if (windows) {
                        qbuninst::ShowErrorMessage(number);
                    } else {
                        qbuninst::printLine(stderr, qbuninst::errorText(number));
                    }
                }};
            qbuninst::RunFirstStage(context);
            // A script run over ssh learns of a failure from the exit code;
            // the system's uninstall entry, which shows the box, ignores it.
            return failed && !windows ? 1 : 0;
        }
        case qbuninst::StartMode::SecondStage: {
            qbuninst::StoreRegistryAccess registry;
            std::unique_ptr<qbuninst::UninstallView> view;
            if (windows) {
                view = std::make_unique<qbuninst::DialogView>();
            } else {
                view = std::make_unique<qbuninst::TerminalView>(std::cin, stdout, stderr);
            }
            qbuninst::SecondStageContext context{
                registry, *view, QCoreApplication::applicationFilePath(), 1000,
                qbuninst::syncEventNameFor(QFileInfo(request.dataFile).absolutePath())};
            qbuninst::RunSecondStage(request.dataFile, context);
            break;
        }
        case qbuninst::StartMode::Advice: {
            const bool packed =
                qbuninst::ReadAppendedBlock(QStringLiteral("/proc/self/exe")).has_value();
            const QString advice =
                qbuninst::adviceText(QCoreApplication::applicationFilePath(), packed);
            if (windows) {
                qbuninst::showAdvice(advice);
            } else {
                qbuninst::printLine(stdout, advice);
            }
            break;
        }
    }
    return 0;
}
