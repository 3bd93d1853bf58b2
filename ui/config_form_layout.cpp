// SPDX-License-Identifier: GPL-3.0-or-later
// The detail-settings dialog's controls, where they stand and how they are set.
#include "controls/my_track_bar.h"
#include "controls/sa_num_edit.h"
#include "ui/app_fonts.h"
#include "ui/config_form.h"
#include "ui/dialog_frame.h"
#include "ui/help_viewer.h"
#include "ui/radio_group.h"
#include "ui/tool_icons.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace kobaru {
namespace {

constexpr int kClientWidth = 423;
constexpr int kClientHeight = 287;
constexpr int kSettingsWidth = 155;
constexpr int kButtonBarHeight = 30;
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGrey(0x80, 0x80, 0x80);

QLabel* label(const QString& text, QWidget* parent, QPoint place, const QColor& colour = QColor()) {
    auto* l = new QLabel(text, parent);
    l->move(place);
    l->adjustSize();
    if (colour.isValid()) {
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, colour);
        l->setPalette(palette);
    }
    return l;
}

// A number shown, not typed: read-only, no tab stop, no right margin.
TSaNumEdit* shownNumber(QWidget* parent, QRect geometry, bool comma) {
    auto* edit = new TSaNumEdit(parent);
    edit->SetReadOnly(true);
    edit->SetTabStop(false);
    edit->SetComma(comma);
    edit->SetRightMargin(0);
    edit->setCursor(Qt::IBeamCursor);
    edit->SetAutoSize(false);
    edit->setGeometry(geometry);
    return edit;
}

TMyTrackBar* trackBar(QWidget* parent, QRect geometry, int max, int frequency) {
    auto* bar = new TMyTrackBar(parent);
    bar->setGeometry(geometry);
    bar->SetMin(0);
    bar->SetMax(max);
    bar->SetFrequency(frequency);
    bar->SetPageSize(1);
    bar->SetThumbLength(10);
    bar->setTickPosition(QSlider::TicksBelow);
    return bar;
}

// One of the two picture information boxes: file size, width × height.
QGroupBox* pictureInfo(const QString& caption, QWidget* parent, int top, TSaNumEdit** fileSize,
                       TSaNumEdit** width, TSaNumEdit** height) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(4, top, 147, 61);
    label(QStringLiteral("ﾌｧｲﾙｻｲｽﾞ:"), box, {5, 18}, Qt::blue);
    label(QStringLiteral("画像ｻｲｽﾞ:"), box, {5, 40}, Qt::blue);
    label(QStringLiteral("×"), box, {95, 39});
    *fileSize = shownNumber(box, {60, 15, 81, 18}, true);
    *width = shownNumber(box, {60, 36, 33, 18}, false);
    *height = shownNumber(box, {108, 36, 33, 18}, false);
    for (TSaNumEdit* edit : {*fileSize, *width, *height}) {
        edit->SetLeftMargin(0);
    }
    return box;
}

}  // namespace

void TConfigForm::buildSettings() {
    setUpFixedDialog(this, {kClientWidth, kClientHeight}, msGothic(12));
    settingsPanel = new QFrame(this);
    settingsPanel->setGeometry(0, 0, kSettingsWidth, kClientHeight);
    settingsPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    sizeSideGroup = new TRadioGroup(QStringLiteral("サイズ変更位置"),
                                  {QStringLiteral("縦"), QStringLiteral("横"),
                                   QStringLiteral("長辺"), QStringLiteral("短辺")},
                                  2, settingsPanel);
    sizeSideGroup->setGeometry(5, 2, 146, 50);  // room for the two rows under the caption
    sizeSideGroup->SetItemIndex(2);

    label(QStringLiteral("サイズ:"), settingsPanel, {6, 56});
    sizeField = shownNumber(settingsPanel, {49, 53, 40, 18}, false);
    sizeField->SetIntegerLength(4);
    sizeField->SetMinus(false);
    sizeField->SetText(QStringLiteral("160"));
    sizeButton = new QPushButton(QStringLiteral("変更"), settingsPanel);
    sizeButton->setGeometry(90, 53, 60, 19);
    sizeButton->setAutoDefault(false);

    label(QStringLiteral("シャープネス:"), settingsPanel, {6, 75});
    sharpnessLabel = label(QStringLiteral("3"), settingsPanel, {97, 75}, kNavy);
    sharpnessLabel->setFont(msPGothic(12));
    sharpnessLabel->resize(30, 12);
    sharpnessBar = trackBar(settingsPanel, {6, 88, 145, 18}, 5, 1);
    sharpnessBar->SetSelStart(1);
    sharpnessBar->SetSelEnd(5);
    sharpnessBar->SetPosition(3);

    label(QStringLiteral("クオリティ:"), settingsPanel, {6, 108});
    // Wide enough for "100%", right edge where the design puts it.
    qualityLabel = label(QStringLiteral("70%"), settingsPanel, {70, 108}, kNavy);
    qualityLabel->setFont(msPGothic(12));
    qualityLabel->setGeometry(70, 108, 33, 12);
    qualityLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    qualityBar = trackBar(settingsPanel, {6, 120, 145, 18}, 100, 10);
    qualityBar->SetPosition(70);

    progressiveCheck = new QCheckBox(QStringLiteral("プログレッシブJPEG"), settingsPanel);
    progressiveCheck->setGeometry(11, 141, 131, 13);
    setHelpContext(progressiveCheck, 32);
}

void TConfigForm::buildPictureInfo() {
    beforeBox = pictureInfo(QStringLiteral("変換前の画像情報"), settingsPanel, 158, &fileSizeBefore,
                            &widthBefore, &heightBefore);
    afterBox = pictureInfo(QStringLiteral("変換後の画像情報"), settingsPanel, 221, &fileSizeAfter,
                            &widthAfter, &heightAfter);
}

void TConfigForm::buildPreviewSide() {
    previewSide = new QFrame(this);
    previewSide->setGeometry(kSettingsWidth, 0, kClientWidth - kSettingsWidth, kClientHeight);
    previewSide->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const QRect inside = previewSide->contentsRect();

    sampleScroll = new QScrollArea(previewSide);
    sampleScroll->setGeometry(inside.adjusted(0, 0, 0, -kButtonBarHeight));
    sampleScroll->setBackgroundRole(QPalette::Window);
    QPalette grey = sampleScroll->palette();
    grey.setColor(QPalette::Window, kGrey);
    sampleScroll->setPalette(grey);
    sampleScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sampleImage = new QLabel;
    sampleImage->setScaledContents(false);
    sampleScroll->setWidget(sampleImage);
    sampleImage->hide();

    buttonBar = new QFrame(previewSide);
    buttonBar->setGeometry(inside.left(), inside.bottom() + 1 - kButtonBarHeight, inside.width(),
                        kButtonBarHeight);
    openSampleButton = new QToolButton(buttonBar);
    openSampleButton->setGeometry(4, 3, 93, 25);
    openSampleButton->setAutoRaise(true);
    openSampleButton->setText(QStringLiteral("画像を開く"));
    openSampleButton->setIcon(toolIcon(ToolIcon::OpenPictures));
    openSampleButton->setIconSize(QSize(16, 16));
    openSampleButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    openSampleButton->setFocusPolicy(Qt::NoFocus);
    acceptButton = okButton(buttonBar, QStringLiteral("OK"), {108, 3, 75, 25});
    rejectButton = cancelButton(this, buttonBar, QStringLiteral("ｷｬﾝｾﾙ"), {189, 3, 75, 25});
}

}  // namespace kobaru
