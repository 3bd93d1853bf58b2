// SPDX-License-Identifier: GPL-3.0-or-later
// A window with numeric fields and track bars in their different settings,
// for looking at the controls as a user sees them (not installed).
#include "controls/my_track_bar.h"
#include "controls/sa_num_edit.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kobaru;

namespace {

// The families are tried in order, so the second is used where the first is not installed. The
// size is in pixels and does not change with the screen's resolution setting.
QFont japaneseFont(const QStringList& families, int pixels, bool bold = false) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The field has no parent yet; adding it to a layout hands it to the box that owns the layout. The
// text is set here first, and callers change the number format on a field that already has its
// text.
TSaNumEdit* field(const QString& text, int width = 121) {
    auto* edit = new TSaNumEdit;
    edit->SetText(text);
    edit->setFixedWidth(width);
    return edit;
}

// Each row shows one setting or a small group of them, with the row's label naming it. The box is
// returned without a parent and belongs to the dialog once main adds it.
QGroupBox* numericFields() {
    auto* box = new QGroupBox(QStringLiteral("数値入力欄"));
    auto* form = new QFormLayout(box);

    auto* size = field(QStringLiteral("160"), 40);
    // Four digits are enough for the largest size in the hint, 3999. The hint is a plain label:
    // nothing here makes the field keep to the range 8 to 3999.
    size->SetIntegerLength(4);
    size->SetComma(false);
    size->SetMinus(false);
    size->SetLeftMargin(0);
    size->SetRightMargin(0);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(size);
    auto* hint = new QLabel(QStringLiteral("(8～3999)"));
    hint->setStyleSheet(QStringLiteral("color: maroon"));
    sizeRow->addWidget(hint);
    sizeRow->addStretch();
    form->addRow(QStringLiteral("サイズ:"), sizeRow);

    auto* bytes = field(QStringLiteral("1234567"));
    bytes->SetReadOnly(true);
    bytes->SetLeftMargin(0);
    bytes->SetRightMargin(0);
    bytes->SetRightMark(QStringLiteral(" バイト"));
    form->addRow(QStringLiteral("ﾌｧｲﾙｻｲｽﾞ:"), bytes);

    auto* money = field(QStringLiteral("-98765.4"));
    money->SetLeftMark(QStringLiteral("￥"));
    money->SetRightMark(QStringLiteral("円"));
    // Two decimals are set without SetDecimalFixed, while the rate below has both, so the effect
    // of the fixed setting can be seen by comparing the rows.
    money->SetDecimalLength(2);
    form->addRow(QStringLiteral("金額 (印付き):"), money);

    auto* rate = field(QStringLiteral("7.5"));
    rate->SetDecimalFixed(true);
    rate->SetDecimalLength(2);
    rate->SetRightMark(QStringLiteral("%"));
    // This row shows a field while it is being edited. A widget has the keyboard focus only in an
    // active window, which is why main activates the dialog after showing it.
    rate->setFocus();
    form->addRow(QStringLiteral("小数固定 (入力中):"), rate);

    auto* code = field(QStringLiteral("42"));
    code->SetIntegerFixed(true);
    code->SetIntegerLength(4);
    code->SetAlignment(taLeftJustify);
    form->addRow(QStringLiteral("整数固定・左寄せ:"), code);

    auto* centre = field(QStringLiteral("3999"));
    centre->SetAlignment(taCenter);
    form->addRow(QStringLiteral("中央寄せ:"), centre);

    auto* selected = field(QStringLiteral("1234"));
    // The focus is requested for the rate field, so this one has to show its selection without
    // having the focus.
    selected->SetHideSelection(false);
    selected->SelectAll();
    selected->SetRightMark(QStringLiteral(" px"));
    form->addRow(QStringLiteral("全選択:"), selected);

    auto* disabled = field(QStringLiteral("5000"));
    disabled->setEnabled(false);
    form->addRow(QStringLiteral("無効:"), disabled);

    auto* bold = field(QStringLiteral("2024"));
    // A font set on the field itself takes precedence over the 12 pixel font that main gives the
    // whole application.
    bold->setFont(
        japaneseFont({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")}, 16, true));
    form->addRow(QStringLiteral("太字 16px:"), bold);

    auto* flat = field(QStringLiteral("88"));
    flat->SetCtl3D(false);
    form->addRow(QStringLiteral("平面枠:"), flat);

    auto* borderless = field(QStringLiteral("77"));
    borderless->SetBorderStyle(bsNone);
    form->addRow(QStringLiteral("枠なし:"), borderless);

    auto* empty = field(QString());
    form->addRow(QStringLiteral("空欄:"), empty);

    // An ordinary Qt field of the same 121 pixel width, so that frame, height and text position
    // can be compared directly.
    auto* plain = new QLineEdit(QStringLiteral("標準の入力欄"));
    plain->setFixedWidth(121);
    form->addRow(QStringLiteral("(比較) QLineEdit:"), plain);
    return box;
}

// The information fields of the detail dialog: small, read-only, no margins.
QGroupBox* pictureInfo() {
    auto* box = new QGroupBox(QStringLiteral("変換前の画像情報"));
    auto* grid = new QGridLayout(box);
    // Only the text, the width and the thousands separator differ between the three fields. The
    // file size has the separator, the width and height of the picture do not.
    const auto info = [](const QString& text, int width, bool comma) {
        TSaNumEdit* edit = field(text, width);
        edit->SetReadOnly(true);
        edit->SetComma(comma);
        edit->SetLeftMargin(0);
        edit->SetRightMargin(0);
        // The fields only show values, so the Tab key passes them by.
        edit->SetTabStop(false);
        return edit;
    };
    auto* fileSize = new QLabel(QStringLiteral("ﾌｧｲﾙｻｲｽﾞ:"));
    auto* pictureSize = new QLabel(QStringLiteral("画像ｻｲｽﾞ:"));
    fileSize->setStyleSheet(QStringLiteral("color: blue"));
    pictureSize->setStyleSheet(QStringLiteral("color: blue"));
    grid->addWidget(fileSize, 0, 0);
    // Spans columns 1 to 3, the same space that the width, the "×" and the height take in the row
    // below.
    grid->addWidget(info(QStringLiteral("2345678"), 81, true), 0, 1, 1, 3);
    grid->addWidget(pictureSize, 1, 0);
    grid->addWidget(info(QStringLiteral("3000"), 33, false), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("×")), 1, 2);
    grid->addWidget(info(QStringLiteral("2000"), 33, false), 1, 3);
    // Column 4 is empty and takes all spare width, which keeps the fields together on the left
    // when the dialog is wider than they need.
    grid->setColumnStretch(4, 1);
    return box;
}

// Two bars are set up with a label that follows them, and the third stays close to its defaults
// for comparison.
QGroupBox* trackBars() {
    auto* box = new QGroupBox(QStringLiteral("トラックバー"));
    auto* form = new QFormLayout(box);

    auto* sharpLabel = new QLabel;
    sharpLabel->setStyleSheet(QStringLiteral("color: navy"));
    auto* sharp = new TMyTrackBar;
    sharp->SetMax(5);
    sharp->SetFrequency(1);
    sharp->SetPageSize(1);
    sharp->SetThumbLength(10);
    sharp->SetSelStart(1);
    sharp->SetSelEnd(5);
    sharp->setFixedWidth(145);
    // Connected before SetPosition below: the label starts empty and gets its first number from
    // that change. The label is also the context object, so the connection ends when the label is
    // destroyed. The pointers are captured by value because the local variables are gone when the
    // user moves the bar.
    QObject::connect(sharp, &TMyTrackBar::OnChange, sharpLabel,
                     [=] { sharpLabel->setNum(sharp->Position()); });
    sharp->SetPosition(3);
    auto* sharpRow = new QHBoxLayout;
    sharpRow->addWidget(sharp);
    sharpRow->addWidget(sharpLabel);
    form->addRow(QStringLiteral("シャープネス:"), sharpRow);

    auto* qualityLabel = new QLabel;
    qualityLabel->setStyleSheet(QStringLiteral("color: navy"));
    auto* quality = new TMyTrackBar;
    quality->SetMax(100);
    quality->SetFrequency(10);
    quality->SetPageSize(1);
    quality->SetThumbLength(10);
    quality->setFixedWidth(145);
    QObject::connect(quality, &TMyTrackBar::OnChange, qualityLabel, [=] {
        qualityLabel->setText(QString::number(quality->Position()) + QStringLiteral("%"));
    });
    // Set after the connection, as with the sharpness, so the label shows "70%" from the start.
    quality->SetPosition(70);
    auto* qualityRow = new QHBoxLayout;
    qualityRow->addWidget(quality);
    qualityRow->addWidget(qualityLabel);
    form->addRow(QStringLiteral("クオリティ:"), qualityRow);

    auto* plain = new TMyTrackBar;
    // Range, page size and thumb length are left alone here, so the bar shows what a new control
    // looks like without any setup.
    plain->SetPosition(4);
    plain->setFixedWidth(145);
    form->addRow(QStringLiteral("既定の設定:"), plain);
    return box;
}

}  // namespace

int main(int argc, char** argv) {
    // Must exist before the first widget is created. The dialog is declared later and is therefore
    // destroyed first, together with all the boxes and fields it owns.
    QApplication app(argc, argv);
    app.setFont(japaneseFont({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")}, 12));

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("コントロールの見本"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(numericFields());
    layout->addWidget(pictureInfo());
    layout->addWidget(trackBars());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    // Both buttons close the dialog. It is the only window, and Qt ends the event loop when the
    // last window closes, so either button ends the program.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // A fixed position puts the window in the same place at each start, as far as the window
    // system allows it.
    dialog.move(20, 20);
    dialog.show();
    dialog.activateWindow();
    return app.exec();
}
