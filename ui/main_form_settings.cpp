// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and close: the remembered state shown in the window, the command
// line handed to the list, and the state stored at every close.
#include "ui/main_form.h"

#include "settings/registry_texts.h"
#include "settings/settings.h"
#include "ui/file_list_model.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"
#include "ui/window_frame.h"

#include <QTimer>

namespace kobaru {

void TMainForm::loadState(const StartUp& startUp) {
    SettingsLoad load = loadSettings(*registry);
    fileListModel->beginReplace();
    toolState = std::move(load.state);
    fileListModel->endReplace();
    showOptions();  // the folders are shown once they are settled
    moveFrameTo(this, QPoint(toolState.left, toolState.top));
    bringOntoScreen(this);
    // What the store has to say (a settings file moved aside, a store that
    // cannot be read at all), and a value of the wrong type, are shown once
    // the window is up.
    QStringList warnings;
    if (load.storeProblem) {
        warnings.append(*load.storeProblem + QStringLiteral("。設定は保存されません"));
    }
    for (const platform::RegistryNotice& notice : load.notices) {
        warnings.append(registryNoticeText(notice));
    }
    for (const QString& text : std::as_const(warnings)) {
        QTimer::singleShot(0, this, [this, text] {
            showMessage(this, {QStringLiteral("Kobaru"), text, QMessageBox::Warning});
        });
    }
    if (load.error) {
        const QString text = *load.error;
        QTimer::singleShot(0, this, [this, text] { showErrorBox(this, text); });
        return;
    }
    fillEmptyFolders(toolState, userPicturesFolder());
    showSaveFolder();
    takeArguments(startUp.arguments);
}

void TMainForm::storeState() {
    helpViewer().quit();
    toolState.top = y();
    toolState.left = x();
    saveSettings(*registry, toolState);  // never keeps the window from closing
}

}  // namespace kobaru
