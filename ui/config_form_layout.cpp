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
    Panel4 = new QFrame(this);
    Panel4->setGeometry(0, 0, kSettingsWidth, kClientHeight);
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Raised);

    RadioGroup1 = new TRadioGroup(QStringLiteral("サイズ変更位置"),
                                  {QStringLiteral("縦"), QStringLiteral("横"),
                                   QStringLiteral("長辺"), QStringLiteral("短辺")},
                                  2, Panel4);
    RadioGroup1->setGeometry(5, 2, 146, 50);  // room for the two rows under the caption
    RadioGroup1->SetItemIndex(2);

    label(QStringLiteral("サイズ:"), Panel4, {6, 56});
    SaNumEdit1 = shownNumber(Panel4, {49, 53, 40, 18}, false);
    SaNumEdit1->SetIntegerLength(4);
    SaNumEdit1->SetMinus(false);
    SaNumEdit1->SetText(QStringLiteral("160"));
    Button1 = new QPushButton(QStringLiteral("変更"), Panel4);
    Button1->setGeometry(90, 53, 60, 19);
    Button1->setAutoDefault(false);

    label(QStringLiteral("シャープネス:"), Panel4, {6, 75});
    Label11 = label(QStringLiteral("3"), Panel4, {97, 75}, kNavy);
    Label11->setFont(msPGothic(12));
    Label11->resize(30, 12);
    MyTrackBar2 = trackBar(Panel4, {6, 88, 145, 18}, 5, 1);
    MyTrackBar2->SetSelStart(1);
    MyTrackBar2->SetSelEnd(5);
    MyTrackBar2->SetPosition(3);

    label(QStringLiteral("クオリティ:"), Panel4, {6, 108});
    // Wide enough for "100%", right edge where the design puts it.
    Label6 = label(QStringLiteral("70%"), Panel4, {70, 108}, kNavy);
    Label6->setFont(msPGothic(12));
    Label6->setGeometry(70, 108, 33, 12);
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MyTrackBar1 = trackBar(Panel4, {6, 120, 145, 18}, 100, 10);
    MyTrackBar1->SetPosition(70);

    CheckBox1 = new QCheckBox(QStringLiteral("プログレッシブJPEG"), Panel4);
    CheckBox1->setGeometry(11, 141, 131, 13);
    setHelpContext(CheckBox1, 32);
}

void TConfigForm::buildPictureInfo() {
    GroupBox1 = pictureInfo(QStringLiteral("変換前の画像情報"), Panel4, 158, &SaNumEdit2,
                            &SaNumEdit3, &SaNumEdit4);
    GroupBox2 = pictureInfo(QStringLiteral("変換後の画像情報"), Panel4, 221, &SaNumEdit8,
                            &SaNumEdit9, &SaNumEdit10);
}

void TConfigForm::buildPreviewSide() {
    Panel1 = new QFrame(this);
    Panel1->setGeometry(kSettingsWidth, 0, kClientWidth - kSettingsWidth, kClientHeight);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const QRect inside = Panel1->contentsRect();

    ScrollBox1 = new QScrollArea(Panel1);
    ScrollBox1->setGeometry(inside.adjusted(0, 0, 0, -kButtonBarHeight));
    ScrollBox1->setBackgroundRole(QPalette::Window);
    QPalette grey = ScrollBox1->palette();
    grey.setColor(QPalette::Window, kGrey);
    ScrollBox1->setPalette(grey);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1 = new QLabel;
    Image1->setScaledContents(false);
    ScrollBox1->setWidget(Image1);
    Image1->hide();

    Panel2 = new QFrame(Panel1);
    Panel2->setGeometry(inside.left(), inside.bottom() + 1 - kButtonBarHeight, inside.width(),
                        kButtonBarHeight);
    SpeedButton1 = new QToolButton(Panel2);
    SpeedButton1->setGeometry(4, 3, 93, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setText(QStringLiteral("画像を開く"));
    SpeedButton1->setIcon(toolIcon(ToolIcon::OpenPictures));
    SpeedButton1->setIconSize(QSize(16, 16));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    BitBtn1 = okButton(Panel2, QStringLiteral("OK"), {108, 3, 75, 25});
    BitBtn2 = cancelButton(this, Panel2, QStringLiteral("ｷｬﾝｾﾙ"), {189, 3, 75, 25});
}

}  // namespace kobaru
