// SPDX-License-Identifier: GPL-3.0-or-later
// The detail-settings dialog's handlers: the settings copied in and written
// back, the sample loaded, and the preview recomputed on the events that
// end a change.
#include "ui/config_form.h"

#include "controls/my_track_bar.h"
#include "controls/sa_num_edit.h"
#include "core/base/conversion_error.h"
#include "core/formats/photo_image.h"
#include "core/base/parse_integer.h"
#include "messages/failure_text.h"
#include "files/path_rules.h"
#include "ui/busy_cursor.h"
#include "ui/latest_task.h"
#include "ui/message_box.h"
#include "ui/picture_file_dialog.h"
#include "ui/picture_image.h"
#include "ui/quality_text.h"
#include "ui/radio_group.h"
#include "settings/size_fields.h"
#include "ui/size_form.h"
#include "ui/window_frame.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <new>

namespace kobaru {
namespace {

// The largest limit the stored 32-bit value holds in whole KB.
constexpr int kMaxSizeLimitKb = 2097151;

// "→ 55%": the quality the limit chose; "超過" when even the lowest is over it.
QString chosenQualityText(const ConvertedSample& converted) {
    const QString text = QStringLiteral("→ ") + qualityText(converted.quality);
    return converted.withinSizeLimit ? text : text + QStringLiteral(" 超過");
}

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

TConfigForm::TConfigForm(TSizeForm* sizeDialog, QWidget* parent)
    : QDialog(parent), sizeDialog(sizeDialog), sampleTask(std::make_unique<LatestTask>()) {
    setWindowTitle(QStringLiteral("詳細設定"));
    buildSettings();
    buildPictureInfo();
    buildPreviewSide();
    connectHandlers();
}

TConfigForm::~TConfigForm() {
    sample.clear();  // a decode in work ends rather than keep the program from closing
}

void TConfigForm::connectHandlers() {
    connect(sizeSideGroup, &TRadioGroup::OnClick, this, &TConfigForm::sideChosen);
    connect(sizeLimitCheck, &QCheckBox::clicked, this, &TConfigForm::sizeLimitChanged);
    connect(sizeLimitField, &TSaNumEdit::OnExit, this, &TConfigForm::sizeLimitChanged);
    connect(progressiveCheck, &QCheckBox::clicked, this, &TConfigForm::settingsChanged);
    connect(qualityBar, &TMyTrackBar::OnChange, this, &TConfigForm::qualityChanged);
    connect(sharpnessBar, &TMyTrackBar::OnChange, this, &TConfigForm::sharpnessChanged);
    for (TMyTrackBar* bar : {qualityBar, sharpnessBar}) {
        connect(bar, &TMyTrackBar::OnKeyUp, this, &TConfigForm::settingsChanged);
        connect(bar, &TMyTrackBar::OnMouseUp, this, &TConfigForm::settingsChanged);
        connect(bar, &TMyTrackBar::OnMouseWheel, this, &TConfigForm::wheelTurned);
    }
    connect(sizeButton, &QPushButton::clicked, this, &TConfigForm::changeSize);
    connect(openSampleButton, &QToolButton::clicked, this, &TConfigForm::openSample);
    connect(acceptButton, &QPushButton::clicked, this, &TConfigForm::confirm);
}

std::optional<ToolState> TConfigForm::edit(const ToolState& state, const QString& path) {
    prepare(state, path);
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return result;
}

void TConfigForm::prepare(const ToolState& state, const QString& path) {
    editing = state;
    samplePath = path;
}

void TConfigForm::showEvent(QShowEvent* event) {
    beforeShowing();
    QDialog::showEvent(event);
}

void TConfigForm::beforeShowing() {
    if (parentWidget() != nullptr) {
        moveFrameTo(this, parentWidget()->pos());
    }
    discardSample();

    // Copied in without recomputing anything.
    shownSide = editing.options.SizePos;
    sizesAside = editing.sizesAside;
    sizeSideGroup->SetItemIndex(static_cast<int>(editing.options.SizePos));
    sizeField->SetText(editing.sizeText);
    boxHeightField->SetText(QString::number(editing.options.BoxHeight));
    showSide();
    const int limit = editing.options.MaxFileSize;
    givenLimitText = limit > 0 ? QString::number(std::max(1, (limit + 512) / 1024))
                               : QStringLiteral("500");
    sizeLimitCheck->setChecked(limit > 0);
    sizeLimitField->SetText(givenLimitText);
    sizeLimitField->setEnabled(limit > 0);
    chosenQualityLabel->clear();
    sharpnessBar->SetPosition(editing.options.Sharp);
    qualityBar->SetPosition(editing.options.Quality);
    progressiveCheck->setChecked(editing.options.Progressive);
    qualityChanged();
    sharpnessChanged();

    for (TSaNumEdit* field :
         {fileSizeBefore, widthBefore, heightBefore, fileSizeAfter, widthAfter, heightAfter}) {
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
    if (!samplePath.isEmpty()) {
        loadSample(samplePath);
    }
}

void TConfigForm::openSample() {
    const QString chosen = choosePictureFile(this, openPictureFolder, openPictureFileName);
    if (chosen.isEmpty()) {
        return;
    }
    openPictureFolder = platform::folderPart(chosen);
    openPictureFileName = platform::fileNamePart(chosen);
    loadSample(chosen);
}

void TConfigForm::loadSample(const QString& path) {
    // The bytes do not know their file: a failure is told with its name.
    reported(this, [this, &path] {
        namingFile(path, [this, &path] {
            QByteArray bytes;
            {
                const BusyCursor busy(Qt::WaitCursor);  // reading a large file takes a moment
                bytes = readPhotoFile(path);
            }
            fileSizeBefore->SetText(QString::number(bytes.size()));
            requested.reset();
            sampleTask->cancel();
            sample.load(std::move(bytes), editing.options, path);
            widthBefore->SetText(QString::number(sample.width()));
            heightBefore->SetText(QString::number(sample.height()));
            convertSample(Qt::WaitCursor);
        });
    });
}

ToolState TConfigForm::shownState() const {
    ToolState state = editing;
    state.options.SizePos = static_cast<SizeMode>(sizeSideGroup->ItemIndex());
    state.sizeText = sizeField->GetText();
    state.sizesAside = sizesAside;
    state.options.Sharp = sharpnessBar->Position();
    state.options.Quality = qualityBar->Position();
    state.options.Progressive = progressiveCheck->isChecked();
    state.options.BoxHeight = boxHeightField->GetText().toInt();
    state.options.MaxFileSize = shownSizeLimit();
    return state;
}

// The sample is converted as the batch would convert it, with every option
// of the state (keep-dates means nothing to a sample in memory).
ConversionSettings TConfigForm::currentSettings() const {
    const StateConversion conversion = conversionOf(shownState());
    if (conversion.sizeError) {
        throw ConversionError(*conversion.sizeError);
    }
    return conversion.settings;
}

void TConfigForm::convertSample(Qt::CursorShape cursor) {
    const ConversionSettings settings = currentSettings();
    const PictureSize target = sample.targetSize(settings);
    widthAfter->SetText(QString::number(target.width));
    heightAfter->SetText(QString::number(target.height));

    // The conversion runs off the interface thread: the dialog keeps
    // answering, and a newer request replaces one still in work.
    requested = settings;
    sampleTask->start<ConvertedSample>(
        cursor, sample.conversion(settings),
        [this](ConvertedSample& converted) {
            // What is shown is the file itself: its sides and its length.
            const int width = converted.shown.width();
            const int height = converted.shown.height();
            sampleImage->setPixmap(QPixmap::fromImage(toQImage(converted.shown)));
            sampleImage->resize(width, height);
            sampleImage->show();
            widthAfter->SetText(QString::number(width));
            heightAfter->SetText(QString::number(height));
            fileSizeAfter->SetText(QString::number(converted.file.size()));
            convertedSampleFile = std::move(converted.file);
            const bool limited = requested && requested->MaxFileSize > 0;
            chosenQualityLabel->setText(limited ? chosenQualityText(converted) : QString());
        },
        [this](const QString& text) {
            requested.reset();
            showErrorBox(this, text);
        });
}

bool TConfigForm::sampleInWork() const {
    return sampleTask->awaited();
}

void TConfigForm::recompute(Qt::CursorShape cursor) {
    if (sampleImage->isHidden() && !sampleInWork()) {  // no sample shown yet
        return;
    }
    reported(this, [this, cursor] {
        // The same settings give the same picture: nothing to do.
        if (requested && *requested == currentSettings()) {
            return;
        }
        convertSample(cursor);
    });
}

void TConfigForm::settingsChanged() {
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
        settingsChanged();
    });
}

void TConfigForm::qualityChanged() {
    qualityLabel->setText(qualityText(qualityBar->Position()));
}

void TConfigForm::sharpnessChanged() {
    sharpnessLabel->setText(QString::number(sharpnessBar->Position()));
}

void TConfigForm::changeSize() {
    const SizeChoice current{sizeField->GetText(), shownSide, boxHeightField->GetText().toInt()};
    if (const std::optional<SizeChoice> chosen = sizeDialog->askSize(this, current)) {
        sizeField->SetText(chosen->sizeText);
        boxHeightField->SetText(QString::number(chosen->boxHeight));
        recompute(Qt::WaitCursor);
    }
}

// Going to another kind of side, the size changes as in the main window
// (settings/size_fields.h).
void TConfigForm::sideChosen() {
    ToolState sizes;
    sizes.options.SizePos = shownSide;
    sizes.sizeText = sizeField->GetText();
    sizes.sizesAside = sizesAside;
    chooseSide(sizes, static_cast<SizeMode>(sizeSideGroup->ItemIndex()));
    shownSide = sizes.options.SizePos;
    sizesAside = sizes.sizesAside;
    sizeField->SetText(sizes.sizeText);
    showSide();
    settingsChanged();
}

void TConfigForm::showSide() {
    sizeField->SetRightMark(sizeIsPercent(shownSide) ? QStringLiteral("%") : QString());
    const bool box = shownSide == SizeMode::smFitBox;
    boxHeightLabel->setEnabled(box);
    boxHeightField->setEnabled(box);
}

int TConfigForm::shownSizeLimit() const {
    if (!sizeLimitCheck->isChecked()) {
        return 0;
    }
    const QString text = sizeLimitField->GetText();
    bool number = false;
    const int kb = text.toInt(&number);
    if (text == givenLimitText || !number) {  // untouched, or emptied and confirmed with Enter
        // Exactly as given (kobaru-batch takes "500KB" too).
        return editing.options.MaxFileSize > 0 ? editing.options.MaxFileSize
                                               : givenLimitText.toInt() * 1024;
    }
    return std::clamp(kb, 1, kMaxSizeLimitKb) * 1024;
}

// The limit's field is bounded when left; the sample follows the change.
void TConfigForm::sizeLimitChanged() {
    sizeLimitField->setEnabled(sizeLimitCheck->isChecked());
    bool number = false;
    const int kb = sizeLimitField->GetText().toInt(&number);
    if (!number) {
        sizeLimitField->SetText(givenLimitText);
    } else if (kb < 1 || kb > kMaxSizeLimitKb) {
        sizeLimitField->SetText(QString::number(std::clamp(kb, 1, kMaxSizeLimitKb)));
    }
    settingsChanged();
}

void TConfigForm::confirm() {
    result = shownState();
    accept();
}

void TConfigForm::done(int code) {
    discardSample();
    QDialog::done(code);
}

void TConfigForm::discardSample() {
    sampleTask->cancel();
    sample.clear();
    requested.reset();
    convertedSampleFile.clear();
    sampleImage->hide();
    sampleImage->clear();
    sampleImage->resize(0, 0);
}

}  // namespace kobaru
