// SPDX-License-Identifier: GPL-3.0-or-later
// The option handlers, the menu, and the commands that open the dialogs.
#include "ui/main_form.h"

#include "controls/sa_num_edit.h"
#include "controls/window_buttons.h"
#include "core/base/conversion_error.h"
#include "core/base/conversion_settings.h"
#include "core/base/parse_integer.h"
#include "messages/failure_text.h"
#include "files/native_path.h"
#include "ui/about_form.h"
#include "ui/batch_job.h"
#include "ui/config_form.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"
#include "ui/message_form.h"
#include "ui/progress_form.h"
#include "ui/radio_group.h"
#include "ui/size_form.h"
#include "ui/file_list_model.h"
#include "ui/quality_text.h"
#include "files/path_rules.h"
#include "settings/size_fields.h"
#include "settings/state_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace kobaru {

// Ties the window's controls, menus, keys, drops and closing to the form's commands, with
// toolState as the shared record between them. Edits flow from a control into toolState through
// connectStateChanges; the show methods carry toolState back into the controls. Menu items mostly
// act through the matching control or the same command, so both routes end in the same state. Qt
// runs slots in the order they were connected, so showPreview sees a new turn or preview choice
// only if connectStateChanges has run before connectHandlers. While runActive is set, closing is
// put off and drops are refused.
void TMainForm::connectHandlers() {
    connect(convertButton, &QPushButton::clicked, this, &TMainForm::convert);
    connect(tickAllButton, &QPushButton::clicked, this, &TMainForm::tickAllClick);
    connect(untickAllButton, &QPushButton::clicked, this, &TMainForm::untickAllClick);
    connect(loadFolderButton, &QToolButton::clicked, this, &TMainForm::chooseLoadFolder);
    connect(saveFolderButton, &QToolButton::clicked, this, &TMainForm::chooseSaveFolder);
    connect(openFilesButton, &QToolButton::clicked, this, &TMainForm::openFiles);
    connect(folderLinkButton, &QToolButton::clicked, this, &TMainForm::folderLinkClick);
    connect(fileListModel, &FileListModel::tickedByUser, this, &TMainForm::ticksChanged);
    // The view gets a new selection model whenever a model is set on it, so the list's model must
    // be in place before this connection.
    connect(fileList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TMainForm::showPreview);
    connect(previewCheck, &QCheckBox::toggled, this, &TMainForm::showPreview);
    connect(turnGroup, &TRadioGroup::OnClick, this, &TMainForm::showPreview);
    connect(detailsButton, &QPushButton::clicked, this, &TMainForm::openDetails);
    connect(sizeField, &TSaNumEdit::OnEnter, this, &TMainForm::sizeFieldEnter);
    connect(sizeField, &TSaNumEdit::OnExit, this, &TMainForm::sizeFieldExit);
    connect(boxHeightField, &TSaNumEdit::OnEnter, boxHeightField, &TSaNumEdit::SelectAll);
    connect(boxHeightField, &TSaNumEdit::OnExit, this, &TMainForm::boxHeightFieldExit);

    connect(openFilesAction, &QAction::triggered, this, &TMainForm::openFiles);
    connect(loadFolderAction, &QAction::triggered, this, &TMainForm::chooseLoadFolder);
    connect(saveFolderAction, &QAction::triggered, this, &TMainForm::chooseSaveFolder);
    connect(quitAction, &QAction::triggered, this, &QWidget::close);
    connect(optionsMenu, &QMenu::aboutToShow, this, &TMainForm::optionsMenuShow);
    connect(sizeSideMenu, &QMenu::aboutToShow, this, &TMainForm::sizeSideMenuShow);
    for (QAction* side : {sideHeightAction, sideWidthAction, sideLongAction, sideShortAction,
                          sideBoxAction, sideScaleAction}) {
        // The action is captured by value because the loop variable is gone by the time the signal
        // arrives.
        connect(side, &QAction::triggered, this, [this, side] { sideActionClick(side); });
    }
    connect(sizeAction, &QAction::triggered, this, &TMainForm::openSize);
    connect(detailsAction, &QAction::triggered, this, &TMainForm::openDetails);
    connect(folderLinkAction, &QAction::triggered, this, &TMainForm::folderLinkActionClick);
    connect(subFoldersAction, &QAction::triggered, this, &TMainForm::subFoldersClick);
    connect(previewAction, &QAction::triggered, this, &TMainForm::previewActionClick);
    // The preview shows the picture as the batch will turn it.
    connect(orientationAction, &QAction::toggled, this, &TMainForm::showPreview);
    connect(helpAction, &QAction::triggered, this, &TMainForm::openHelp);
    connect(aboutAction, &QAction::triggered, this, &TMainForm::openAbout);
}

// Every change of a control goes into the state at once.
void TMainForm::connectStateChanges() {
    // The group's item order has to follow the values of SizeMode, because showSizeSide casts the
    // other way to set the index.
    connect(sizeSideGroup, &TRadioGroup::OnClick, this,
            [this] { chooseSizeSide(static_cast<SizeMode>(sizeSideGroup->ItemIndex())); });
    // The raw text is kept while typing, even when it is no valid size yet; bounds are applied in
    // sizeFieldExit.
    connect(sizeField, &TSaNumEdit::OnChange, this,
            [this] { toolState.sizeText = sizeField->GetText(); });
    connect(boxHeightField, &TSaNumEdit::OnChange, this, [this] {
        try {
            // A text that does not parse throws before the assignment, so BoxHeight keeps the last
            // number typed. That number may still be out of range until boxHeightFieldExit clamps
            // it.
            toolState.options.BoxHeight = parseInteger(boxHeightField->GetText());
        } catch (const ConversionError&) {
            // Said when the field is left.
        }
    });
    connect(suffixBox, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { toolState.options.AddName = text; });
    connect(turnGroup, &TRadioGroup::OnClick, this, [this] {
        // An index of -1, meaning no item is chosen, becomes 0, so the cast gets no negative
        // value.
        toolState.options.Rotation = static_cast<RotationMode>(std::max(0, turnGroup->ItemIndex()));
    });
    connect(previewCheck, &QCheckBox::toggled, this, [this](bool on) { toolState.preview = on; });
    // This only records the flag. Applying the link is left to folderLinkClick, which hangs on
    // clicked; setChecked emits toggled but not clicked, which is why folderLinkActionClick calls
    // it explicitly.
    connect(folderLinkButton, &QToolButton::toggled, this,
            [this](bool on) { toolState.folderLink = on; });
}

void TMainForm::setState(const ToolState& state) {
    // The entries are compared before anything is assigned, since a model reset would lose the
    // selection.
    if (state.files == toolState.files) {
        toolState = state;  // the list and its selection stay
    } else {
        // The entries may change only between beginReplace and endReplace, as in showFiles and
        // loadState.
        fileListModel->beginReplace();
        toolState = state;
        fileListModel->endReplace();
    }
    showOptions();
    showLoadFolder();
    showSaveFolder();
}

// Setting a control to a new value fires its change signal, so the handlers write back the value
// just read from toolState and may start a preview.
void TMainForm::showOptions() {
    showSizeSide();
    suffixBox->setCurrentText(toolState.options.AddName);
    turnGroup->SetItemIndex(static_cast<int>(toolState.options.Rotation));
    previewCheck->setChecked(toolState.preview);
    folderLinkButton->setChecked(toolState.folderLink);
    for (const auto& show : optionItemShows) {
        show();
    }
    showMetadataChoice();
    showDetails();
}

void TMainForm::showDetails() {
    progressiveMark->setChecked(toolState.options.Progressive);
    sharpnessLabel->setText(QString::number(toolState.options.Sharp));
    qualityLabel->setText(qualityText(toolState.options.Quality));
}

void TMainForm::showMetadataChoice() {
    for (QAction* item : {metadataNoneAction, metadataProfileAction, metadataAllAction}) {
        // Each action carries its metadata choice as an integer in data(); if none matches, the
        // marks stay as they were.
        if (item->data().toInt() == static_cast<int>(toolState.options.Metadata)) {
            item->setChecked(true);  // the group clears the others
        }
    }
}

void TMainForm::sizeFieldEnter() {
    sizeField->SelectAll();
}

// Leaving the field brings its text within the range of the current side. A text that is no number
// raises ConversionError, stays in the field as typed and is reported.
void TMainForm::sizeFieldExit() {
    try {
        const QString bounded =
            boundedSizeText(sizeField->GetText(), sizeRangeOf(toolState.options.SizePos));
        // The field is rewritten only when bounding changed the text, which spares a needless
        // change signal.
        if (bounded != sizeField->GetText()) {
            sizeField->SetText(bounded);
        }
    } catch (const ConversionError& e) {
        // The focus is still moving: report once it has settled.
        const QString text = failureText(e.failure());
        // The text is captured by value because the exception is gone when the timer fires; with
        // the form as context, nothing fires after the form is destroyed.
        QTimer::singleShot(0, this, [this, text] { showErrorBox(this, text); });
    }
    // Reached after a failure too, so the state holds what the field shows, valid or not.
    toolState.sizeText = sizeField->GetText();
}

void TMainForm::sideActionClick(QAction* sender) {
    if (sender != nullptr) {
        chooseSizeSide(static_cast<SizeMode>(sender->data().toInt()));
    }
}

// The array must keep the radio group's order: index 0 is the height action and index 4 the box
// action. An index of -1 leaves the marks alone.
void TMainForm::sizeSideMenuShow() {
    QAction* const items[] = {sideHeightAction, sideWidthAction, sideLongAction,
                              sideShortAction,  sideBoxAction,   sideScaleAction};
    const int index = sizeSideGroup->ItemIndex();
    if (index >= 0 && index < static_cast<int>(std::size(items))) {
        items[index]->setChecked(true);
    }
}

// The marks are refreshed just before the menu opens, as the controls may have changed since.
// setChecked does not emit triggered, so neither command runs from here.
void TMainForm::optionsMenuShow() {
    previewAction->setChecked(previewCheck->isChecked());
    folderLinkAction->setChecked(folderLinkButton->isChecked());
}

void TMainForm::previewActionClick() {
    // The box's toggled signal does the rest: it stores the flag and refreshes the preview.
    previewCheck->setChecked(!previewCheck->isChecked());
}

QString TMainForm::detailsSamplePath() const {
    return selectedPath();
}

void TMainForm::openDetails() {
    // An empty result leaves state and display untouched. Otherwise the returned state is merged
    // through takeDetailSettings instead of replacing toolState, and the list is not reset.
    if (const std::optional<ToolState> result =
            detailsDialog->edit(toolState, detailsSamplePath())) {
        takeDetailSettings(toolState, *result);
        showSizeSide();
        showDetails();
    }
}

void TMainForm::openSize() {
    // The side goes in with the choice, but only the text and the box height are taken back, so
    // SizePos stays as it was.
    const SizeChoice current{toolState.sizeText, toolState.options.SizePos,
                             toolState.options.BoxHeight};
    if (const std::optional<SizeChoice> chosen = sizeDialog->askSize(this, current)) {
        toolState.sizeText = chosen->sizeText;
        toolState.options.BoxHeight = chosen->boxHeight;
        showSizeSide();
    }
}

void TMainForm::openHelp() {
    helpViewer().showFinder();
}

void TMainForm::openAbout() {
    aboutDialog->exec();
}

// Closing during a run takes two passes. The first cancels the job and ignores the event; endRun
// then clears runActive and calls close() again, and that second pass stores the state and
// accepts.
void TMainForm::closeEvent(QCloseEvent* event) {
    if (runActive) {
        // The run holds the window: stop it and the files in work (a
        // question waiting is answered " 全て中止": nothing is replaced
        // unasked), then close as asked.
        batchJob->cancel();
        overwriteDialog->stopAsking();
        closeAfterRun = true;
        event->ignore();
        return;
    }
    storeState();
    event->accept();
}

// Enter and Esc that the focused control leaves alone come up here and
// press the default button 全選択 or the cancel button 全解除 (or the
// focused push button on Enter), as a dialog's buttons take them. The
// combo box's open list and the menus keep the keys for themselves.
void TMainForm::keyPressEvent(QKeyEvent* event) {
    // Enter on the numeric keypad arrives with KeypadModifier, which is masked out so that it
    // counts as plain Enter. With Shift, Ctrl or Alt held, the key goes to the base class.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (QPushButton* button = buttonForKey(this, event->key())) {
            button->click();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

// During a run the list is the run's: nothing dropped is taken.
void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!runActive && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TMainForm::dropEvent(QDropEvent* event) {
    // Tested again here because a run may begin after the drag has entered the window.
    if (runActive) {
        event->ignore();
        return;
    }
    // The addresses as bytes: 100,000 of them take a while to read, which
    // happens in the background.
    const QByteArray addresses = event->mimeData()->data(QStringLiteral("text/uri-list"));
    // A drop that names no local file leaves the current list standing, whereas dropAddresses
    // empties it at once and refills it in the background.
    if (namesLocalFiles(addresses)) {
        event->acceptProposedAction();
        dropAddresses(addresses);
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == fileList) {
            // True consumes the key, which happens for Delete and Insert with an entry selected;
            // false lets the list handle it, so arrow keys still move the selection.
            return fileListKey(key->key());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace kobaru
