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

// Builds the detail-settings dialog from controls set at fixed pixel places: the settings panel on
// the left, the sample and its buttons on the right. The constructor calls buildSettings first,
// since it creates the panel that buildPictureInfo puts its boxes on. Handlers are connected after
// all the building, so the values set here set off no recomputing. They are only starting values:
// beforeShowing writes the edited state over them at each showing.
constexpr int kClientWidth = 423;
constexpr int kClientHeight = 358;
constexpr int kSettingsWidth = 155;
constexpr int kButtonBarHeight = 30;
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGrey(0x80, 0x80, 0x80);

// Sized to its text as given here; a later setText does not resize it, so labels whose text
// changes get a size of their own from the caller. Without a valid colour the inherited palette
// stays.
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
    // The three fields go back through the pointers, which are written unchecked and so must not
    // be null. Places inside count from the box's corner; both rows end at the same edge, 60 + 81
    // = 108 + 33 = 141.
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

    // The item's index is cast to SizeMode and back (shownState, beforeShowing), so the captions,
    // with the row added next, must keep the order of that enum.
    sizeSideGroup = new TRadioGroup(QStringLiteral("サイズ変更位置"),
                                  {QStringLiteral("縦"), QStringLiteral("横"),
                                   QStringLiteral("長辺"), QStringLiteral("短辺")},
                                  2, settingsPanel);
    sizeSideGroup->addRow({QStringLiteral("枠内"), QStringLiteral("倍率")});
    sizeSideGroup->setGeometry(5, 2, 146, 64);  // room for the three rows under the caption
    // Counted from 0 this is 長辺, in step with the smLongSide that shownSide starts with.
    sizeSideGroup->SetItemIndex(2);

    label(QStringLiteral("サイズ:"), settingsPanel, {6, 70});
    sizeField = shownNumber(settingsPanel, {49, 67, 40, 18}, false);
    sizeField->SetIntegerLength(4);
    sizeField->SetMinus(false);
    sizeField->SetText(QStringLiteral("160"));
    sizeButton = new QPushButton(QStringLiteral("変更"), settingsPanel);
    sizeButton->setGeometry(90, 67, 60, 19);
    // A push button in a dialog is auto-default unless told otherwise, and would take Enter over
    // from the default button while it has the focus.
    sizeButton->setAutoDefault(false);
    boxHeightLabel = label(QStringLiteral("高さ:"), settingsPanel, {6, 90});
    boxHeightField = shownNumber(settingsPanel, {49, 87, 40, 18}, false);
    boxHeightField->SetIntegerLength(4);
    boxHeightField->SetMinus(false);

    label(QStringLiteral("シャープネス:"), settingsPanel, {6, 109});
    sharpnessLabel = label(QStringLiteral("3"), settingsPanel, {97, 109}, kNavy);
    sharpnessLabel->setFont(msPGothic(12));
    // Room for any value of the bar, whatever width the first text had.
    sharpnessLabel->resize(30, 12);
    sharpnessBar = trackBar(settingsPanel, {6, 122, 145, 18}, 5, 1);
    sharpnessBar->SetSelStart(1);
    sharpnessBar->SetSelEnd(5);
    // Must agree with the "3" of the label above: sharpnessChanged is not connected yet and would
    // not correct it.
    sharpnessBar->SetPosition(3);

    label(QStringLiteral("クオリティ:"), settingsPanel, {6, 142});
    // Wide enough for "100%", right edge where the design puts it.
    qualityLabel = label(QStringLiteral("70%"), settingsPanel, {70, 142}, kNavy);
    qualityLabel->setFont(msPGothic(12));
    qualityLabel->setGeometry(70, 142, 33, 12);
    qualityLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    qualityBar = trackBar(settingsPanel, {6, 154, 145, 18}, 100, 10);
    qualityBar->SetPosition(70);

    progressiveCheck = new QCheckBox(QStringLiteral("プログレッシブJPEG"), settingsPanel);
    progressiveCheck->setGeometry(11, 175, 131, 13);
    setHelpContext(progressiveCheck, 32);
    buildSizeLimit();
}

// Off, or a limit in KB; the quality the limit chose for the sample beside it.
void TConfigForm::buildSizeLimit() {
    sizeLimitCheck = new QCheckBox(QStringLiteral("ファイルサイズ上限"), settingsPanel);
    sizeLimitCheck->setGeometry(11, 192, 140, 14);
    // Typed into, unlike the numbers made by shownNumber. Seven digits hold the largest limit,
    // 2097151 KB; sizeLimitChanged brings a larger entry such as 9999999 down to it, and times
    // 1024 it still fits an int.
    sizeLimitField = new TSaNumEdit(settingsPanel);
    sizeLimitField->SetIntegerLength(7);
    sizeLimitField->SetComma(true);
    sizeLimitField->SetMinus(false);
    sizeLimitField->SetLeftMargin(0);
    sizeLimitField->SetRightMargin(0);
    sizeLimitField->setGeometry(26, 208, 56, 18);
    label(QStringLiteral("KB"), settingsPanel, {85, 211});
    chosenQualityLabel = label(QString(), settingsPanel, {102, 211}, kNavy);
    // The label starts empty, so its own size would leave no room for a text such as "→ 55%".
    chosenQualityLabel->setGeometry(102, 211, 50, 12);
    chosenQualityLabel->setToolTip(QStringLiteral("上限に収まるように選ばれたクオリティ"));
}

void TConfigForm::buildPictureInfo() {
    // The boxes are 61 high: the first ends at 229 + 61 = 290, just above the second at 292, which
    // ends at 353 of the panel's 358.
    beforeBox = pictureInfo(QStringLiteral("変換前の画像情報"), settingsPanel, 229, &fileSizeBefore,
                            &widthBefore, &heightBefore);
    afterBox = pictureInfo(QStringLiteral("変換後の画像情報"), settingsPanel, 292, &fileSizeAfter,
                            &widthAfter, &heightAfter);
}

void TConfigForm::buildPreviewSide() {
    previewSide = new QFrame(this);
    previewSide->setGeometry(kSettingsWidth, 0, kClientWidth - kSettingsWidth, kClientHeight);
    previewSide->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Read after the frame style is set, because the contents leave out the frame's width.
    const QRect inside = previewSide->contentsRect();

    sampleScroll = new QScrollArea(previewSide);
    sampleScroll->setGeometry(inside.adjusted(0, 0, 0, -kButtonBarHeight));
    sampleScroll->setBackgroundRole(QPalette::Window);
    QPalette grey = sampleScroll->palette();
    grey.setColor(QPalette::Window, kGrey);
    sampleScroll->setPalette(grey);
    sampleScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Made without a parent: setWidget hands it to the scroll area, which deletes it. The area
    // does not resize its widget by default, so the label keeps the picture's size that
    // convertSample gives it.
    sampleImage = new QLabel;
    sampleImage->setScaledContents(false);
    sampleScroll->setWidget(sampleImage);
    // recompute takes a hidden image to mean that no sample is shown yet.
    sampleImage->hide();

    buttonBar = new QFrame(previewSide);
    // QRect's bottom() is the last row inside, hence the + 1. With a top of 1 and a height of 356
    // it is 356, and the bar starts at 327, where the scroll area ends.
    buttonBar->setGeometry(inside.left(), inside.bottom() + 1 - kButtonBarHeight, inside.width(),
                        kButtonBarHeight);
    openSampleButton = new QToolButton(buttonBar);
    openSampleButton->setGeometry(4, 3, 93, 25);
    openSampleButton->setAutoRaise(true);
    openSampleButton->setText(QStringLiteral("画像を開く"));
    openSampleButton->setIcon(toolIcon(ToolIcon::OpenPictures));
    openSampleButton->setIconSize(QSize(16, 16));
    openSampleButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click leaves the keyboard focus in the field that has it.
    openSampleButton->setFocusPolicy(Qt::NoFocus);
    // connectHandlers ties this button to confirm, which stores the result before it accepts.
    acceptButton = okButton(buttonBar, QStringLiteral("OK"), {108, 3, 75, 25});
    rejectButton = cancelButton(this, buttonBar, QStringLiteral("ｷｬﾝｾﾙ"), {189, 3, 75, 25});
}

}  // namespace kobaru
