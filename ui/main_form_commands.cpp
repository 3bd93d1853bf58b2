// The option handlers, the menu, and the commands that open the dialogs.
#include "ui/main_form.h"

#include "controls/sa_num_edit.h"
#include "controls/window_buttons.h"
#include "core/conversion_error.h"
#include "core/conversion_settings.h"
#include "core/parse_integer.h"
#include "messages/failure_text.h"
#include "platform/native_path.h"
#include "ui/about_form.h"
#include "ui/config_form.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"
#include "ui/progress_form.h"
#include "ui/radio_group.h"
#include "ui/size_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace kobaru {

void TMainForm::connectHandlers() {
    connect(BitBtn1, &QPushButton::clicked, this, &TMainForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TMainForm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TMainForm::BitBtn3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TMainForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TMainForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TMainForm::SpeedButton3Click);
    connect(RendouButton, &QToolButton::clicked, this, &TMainForm::RendouButtonClick);
    connect(ListBox1, &QListWidget::itemChanged, this, &TMainForm::ListBox1ClickCheck);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TMainForm::ListBox1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TMainForm::ListBox1Click);
    connect(RadioGroup2, &TRadioGroup::OnClick, this, &TMainForm::RadioGroup2Click);
    connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    connect(SaNumEdit1, &TSaNumEdit::OnEnter, this, &TMainForm::SaNumEdit1Enter);
    connect(SaNumEdit1, &TSaNumEdit::OnExit, this, &TMainForm::SaNumEdit1Exit);

    connect(O2, &QAction::triggered, this, &TMainForm::SpeedButton3Click);
    connect(R1, &QAction::triggered, this, &TMainForm::SpeedButton1Click);
    connect(hozonforudanosettei1, &QAction::triggered, this, &TMainForm::SpeedButton2Click);
    connect(syuuryou1, &QAction::triggered, this, &TMainForm::syuuryou1Click);
    connect(O1, &QMenu::aboutToShow, this, &TMainForm::O1Click);
    connect(P1, &QMenu::aboutToShow, this, &TMainForm::P1Click);
    for (QAction* side : {V1, H1, L1, S1}) {
        connect(side, &QAction::triggered, this, [this, side] { SizePosClick(side); });
    }
    connect(S2, &QAction::triggered, this, &TMainForm::Button2Click);
    connect(C1, &QAction::triggered, this, &TMainForm::Button1Click);
    connect(Rendou1, &QAction::triggered, this, &TMainForm::Rendou1Click);
    connect(SubFolders1, &QAction::triggered, this, &TMainForm::SubFolders1Click);
    connect(Preview1, &QAction::triggered, this, &TMainForm::Preview1Click);
    // The preview shows the picture as the batch will turn it.
    connect(Orientation1, &QAction::toggled, this, &TMainForm::ListBox1Click);
    connect(Help2, &QAction::triggered, this, &TMainForm::Help2Click);
    connect(KobaruA1, &QAction::triggered, this, &TMainForm::KobaruA1Click);
}

void TMainForm::SaNumEdit1Enter() {
    SaNumEdit1->SelectAll();
}

void TMainForm::SaNumEdit1Exit() {
    try {
        if (parseInteger(SaNumEdit1->GetText()) < kMinSize) {
            SaNumEdit1->SetText(QString::number(kMinSize));
        }
        if (parseInteger(SaNumEdit1->GetText()) > kMaxSize) {
            SaNumEdit1->SetText(QString::number(kMaxSize));
        }
    } catch (const ConversionError& e) {
        // The focus is still moving: report once it has settled.
        const QString text = failureText(e.failure());
        QTimer::singleShot(0, this, [this, text] { showErrorBox(this, text); });
    }
}

void TMainForm::SizePosClick(QAction* sender) {
    if (sender != nullptr) {
        RadioGroup1->SetItemIndex(sender->data().toInt());
    }
}

void TMainForm::P1Click() {
    QAction* const items[] = {V1, H1, L1, S1};
    const int index = RadioGroup1->ItemIndex();
    if (index >= 0 && index < 4) {
        items[index]->setChecked(true);
    }
}

void TMainForm::O1Click() {
    Preview1->setChecked(CheckBox2->isChecked());
    Rendou1->setChecked(RendouButton->isChecked());
}

MetadataMode TMainForm::metadataChoice() const {
    for (const QAction* item : {MetadataNone1, MetadataProfile1, MetadataAll1}) {
        if (item->isChecked()) {
            return static_cast<MetadataMode>(item->data().toInt());
        }
    }
    return ConversionSettings().Metadata;
}

void TMainForm::setMetadataChoice(MetadataMode mode) {
    for (QAction* item : {MetadataNone1, MetadataProfile1, MetadataAll1}) {
        if (item->data().toInt() == static_cast<int>(mode)) {
            item->setChecked(true);  // the group clears the others
        }
    }
}

ConversionSettings TMainForm::menuOptions() const {
    ConversionSettings options;
    options.FollowOrientation = Orientation1->isChecked();
    options.Metadata = metadataChoice();
    options.NoEnlarge = NoEnlarge1->isChecked();
    options.KeepDates = KeepDates1->isChecked();
    return options;
}

void TMainForm::Preview1Click() {
    CheckBox2->setChecked(!CheckBox2->isChecked());
}

void TMainForm::RadioGroup2Click() {
    ListBox1Click();
}

void TMainForm::Button1Click() {
    forms().ConfigForm->exec();
}

void TMainForm::Button2Click() {
    forms().SizeForm->OpenedFrom = TSizeForm::Opener::MainForm;
    forms().SizeForm->exec();
}

void TMainForm::Help2Click() {
    helpViewer().showFinder();
}

void TMainForm::syuuryou1Click() {
    close();
}

void TMainForm::KobaruA1Click() {
    forms().AboutForm->exec();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (runActive) {
        // The run holds the window: stop it after the file in work, then
        // close as asked.
        forms().ProgressForm->CancelRequested = true;
        closeAfterRun = true;
        event->ignore();
        return;
    }
    FormCloseQuery();
    event->accept();
}

// Enter and Esc that the focused control leaves alone come up here and
// press the default button 全選択 or the cancel button 全解除 (or the
// focused push button on Enter), as a dialog's buttons take them. The
// combo box's open list and the menus keep the keys for themselves.
void TMainForm::keyPressEvent(QKeyEvent* event) {
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (QPushButton* button = buttonForKey(this, event->key())) {
            button->click();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TMainForm::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.append(platform::pathFromFileUrl(url));
        }
    }
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        WMDropFiles(paths);
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ListBox1) {
            return ListBox1KeyDown(key->key());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace kobaru
