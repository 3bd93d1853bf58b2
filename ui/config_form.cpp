// The detail-settings dialog's handlers: the settings copied in and written
// back, the sample loaded, and the preview recomputed on the events that
// end a change.
#include "ui/config_form.h"

#include "controls/my_track_bar.h"
#include "controls/sa_num_edit.h"
#include "core/conversion_error.h"
#include "core/jpeg_image.h"
#include "core/parse_integer.h"
#include "messages/failure_text.h"
#include "platform/path_rules.h"
#include "ui/busy_cursor.h"
#include "ui/file_list_entry.h"
#include "ui/forms.h"
#include "ui/latest_task.h"
#include "ui/main_form.h"
#include "ui/message_box.h"
#include "ui/picture_file_dialog.h"
#include "ui/picture_image.h"
#include "ui/quality_text.h"
#include "ui/radio_group.h"
#include "ui/size_form.h"
#include "ui/window_frame.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <new>

namespace kobaru {
namespace {

// Runs an operation of the dialog; a failure ends it and is shown in the
// error box.
template <typename Operation>
void reported(QWidget* dialog, Operation operation) {
    QString failure;
    try {
        operation();
        return;
    } catch (const ConversionError& e) {
        failure = failureText(e.failure());
    } catch (const std::bad_alloc&) {
        failure = failureText(Failure{FailureKind::OutOfMemory});
    }
    showErrorBox(dialog, failure);
}

}  // namespace

TConfigForm::TConfigForm(QWidget* parent)
    : QDialog(parent), sampleTask(std::make_unique<LatestTask>()) {
    setWindowTitle(QStringLiteral("詳細設定"));
    buildSettings();
    buildPictureInfo();
    buildPreviewSide();
    connectHandlers();
    FormCreate();
}

TConfigForm::~TConfigForm() = default;

void TConfigForm::connectHandlers() {
    connect(RadioGroup1, &TRadioGroup::OnClick, this, &TConfigForm::Change);
    connect(CheckBox1, &QCheckBox::clicked, this, &TConfigForm::Change);
    connect(MyTrackBar1, &TMyTrackBar::OnChange, this, &TConfigForm::MyTrackBar1Change);
    connect(MyTrackBar2, &TMyTrackBar::OnChange, this, &TConfigForm::MyTrackBar2Change);
    for (TMyTrackBar* bar : {MyTrackBar1, MyTrackBar2}) {
        connect(bar, &TMyTrackBar::OnKeyUp, this, &TConfigForm::Change);
        connect(bar, &TMyTrackBar::OnMouseUp, this, &TConfigForm::Change);
        connect(bar, &TMyTrackBar::OnMouseWheel, this, &TConfigForm::wheelTurned);
    }
    connect(Button1, &QPushButton::clicked, this, &TConfigForm::Button1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TConfigForm::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TConfigForm::BitBtn1Click);
}

void TConfigForm::FormCreate() {
    if (OpenPictureFolder.isEmpty() && forms().MainForm != nullptr) {
        OpenPictureFolder = forms().MainForm->LoadFolder;
    }
}

void TConfigForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TConfigForm::FormShow() {
    TMainForm* main = forms().MainForm;
    moveFrameTo(this, main->pos());
    discardSample();

    // Copied in without recomputing anything.
    RadioGroup1->SetItemIndex(main->RadioGroup1->ItemIndex());
    SaNumEdit1->SetText(main->SaNumEdit1->GetText());
    MyTrackBar2->SetPosition(main->Sharp);
    MyTrackBar1->SetPosition(main->Quality);
    CheckBox1->setChecked(main->CheckBox1->isChecked());
    MyTrackBar1Change();
    MyTrackBar2Change();

    for (TSaNumEdit* field :
         {SaNumEdit2, SaNumEdit3, SaNumEdit4, SaNumEdit8, SaNumEdit9, SaNumEdit10}) {
        field->SetText(QStringLiteral("0"));
    }

    // The selected picture loads once the dialog is on the screen, so that
    // the busy cursor and any error box appear over it.
    const int showing = ++showings;
    QTimer::singleShot(0, this, [this, showing] { loadSelectedSample(showing); });
}

void TConfigForm::loadSelectedSample(int showing) {
    if (showing != showings || !isVisible()) {
        return;
    }
    TMainForm* main = forms().MainForm;
    const QList<QListWidgetItem*> selected = main->ListBox1->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    loadSample(platform::joinPath(main->LoadFolder, fileListEntryName(selected.first())));
}

void TConfigForm::SpeedButton1Click() {
    const QString chosen = choosePictureFile(this, OpenPictureFolder, OpenPictureFileName);
    if (chosen.isEmpty()) {
        return;
    }
    OpenPictureFolder = platform::folderPart(chosen);
    OpenPictureFileName = platform::fileNamePart(chosen);
    loadSample(chosen);
}

void TConfigForm::loadSample(const QString& path) {
    // The bytes do not know their file: a failure is told with its name.
    reported(this, [this, &path] {
        namingFile(path, [this, &path] {
            QByteArray bytes;
            {
                const BusyCursor busy(Qt::WaitCursor);  // reading a large file takes a moment
                bytes = readJpegFile(path);
            }
            SaNumEdit2->SetText(QString::number(bytes.size()));
            requested.reset();
            sampleTask->cancel();
            sample.load(std::move(bytes), forms().MainForm->menuOptions().FollowOrientation, path);
            SaNumEdit3->SetText(QString::number(sample.width()));
            SaNumEdit4->SetText(QString::number(sample.height()));
            View(Qt::WaitCursor);
        });
    });
}

ConversionSettings TConfigForm::currentSettings() const {
    // Orientation, metadata and never-enlarge come from the main window's
    // menu, so the sample is converted as the batch would convert it (its
    // keep-dates option means nothing to a sample in memory).
    ConversionSettings settings = forms().MainForm->menuOptions();
    settings.SizePos = static_cast<SizeMode>(RadioGroup1->ItemIndex());
    settings.Size = parseInteger(SaNumEdit1->GetText());
    settings.Sharp = MyTrackBar2->Position();
    settings.Quality = MyTrackBar1->Position();
    settings.Progressive = CheckBox1->isChecked();
    return settings;
}

void TConfigForm::View(Qt::CursorShape cursor) {
    const ConversionSettings settings = currentSettings();
    const PictureSize target = sample.targetSize(settings);
    SaNumEdit9->SetText(QString::number(target.width));
    SaNumEdit10->SetText(QString::number(target.height));

    // The conversion runs off the interface thread: the dialog keeps
    // answering, and a newer request replaces one still in work.
    requested = settings;
    sampleTask->start<ConvertedSample>(
        cursor, sample.conversion(target, settings),
        [this](ConvertedSample& converted) {
            Image1->setPixmap(QPixmap::fromImage(toQImage(converted.shown)));
            Image1->resize(converted.shown.width(), converted.shown.height());
            Image1->show();
            SaNumEdit8->SetText(QString::number(converted.jpeg.size()));
        },
        [this](const QString& text) {
            requested.reset();
            showErrorBox(this, text);
        });
}

bool TConfigForm::SampleInWork() const {
    return sampleTask->awaited();
}

void TConfigForm::recompute(Qt::CursorShape cursor) {
    if (Image1->isHidden() && !SampleInWork()) {  // no sample shown yet
        return;
    }
    reported(this, [this, cursor] {
        // The same settings give the same picture: nothing to do.
        if (requested && *requested == currentSettings()) {
            return;
        }
        View(cursor);
    });
}

void TConfigForm::Change() {
    recompute(Qt::BusyCursor);
}

// The wheel moves a track bar's thumb without a key or button being
// released: the preview follows once the turns queued so far are handled.
void TConfigForm::wheelTurned() {
    if (wheelRecomputePosted) {
        return;
    }
    wheelRecomputePosted = true;
    QTimer::singleShot(0, this, [this] {
        wheelRecomputePosted = false;
        Change();
    });
}

void TConfigForm::MyTrackBar1Change() {
    Label6->setText(qualityText(MyTrackBar1->Position()));
}

void TConfigForm::MyTrackBar2Change() {
    Label11->setText(QString::number(MyTrackBar2->Position()));
}

void TConfigForm::Button1Click() {
    TSizeForm* sizeForm = forms().SizeForm;
    sizeForm->OpenedFrom = TSizeForm::Opener::ConfigForm;
    if (sizeForm->exec() == QDialog::Accepted) {
        recompute(Qt::WaitCursor);
    }
}

void TConfigForm::BitBtn1Click() {
    TMainForm* main = forms().MainForm;
    main->RadioGroup1->SetItemIndex(RadioGroup1->ItemIndex());
    main->SaNumEdit1->SetText(SaNumEdit1->GetText());
    main->Sharp = MyTrackBar2->Position();
    main->Label2->setText(QString::number(main->Sharp));
    main->Quality = MyTrackBar1->Position();
    main->Label5->setText(qualityText(main->Quality));
    main->CheckBox1->setChecked(CheckBox1->isChecked());
    accept();
}

void TConfigForm::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TConfigForm::FormClose() {
    discardSample();
}

void TConfigForm::discardSample() {
    sampleTask->cancel();
    sample.clear();
    requested.reset();
    Image1->hide();
    Image1->clear();
    Image1->resize(0, 0);
}

}  // namespace kobaru
