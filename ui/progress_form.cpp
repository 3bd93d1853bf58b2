#include "ui/progress_form.h"

#include "ui/app_fonts.h"
#include "ui/dialog_frame.h"
#include "ui/dialog_placement.h"
#include "ui/forms.h"
#include "ui/help_viewer.h"
#include "ui/main_form.h"
#include "ui/path_display.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace kobaru {
namespace {

QLabel* pathLine(QWidget* parent, QRect geometry, int helpTopic) {
    auto* line = new QLabel(parent);
    line->setGeometry(geometry);
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHelpContext(line, helpTopic);
    return line;
}

}  // namespace

TProgressForm::TProgressForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("画像サイズ変換処理"));
    setUpFixedDialog(this, {308, 136}, msGothic(12));
    setCursor(Qt::BusyCursor);
    setModal(false);

    Label1 = new QLabel(QStringLiteral("変換前ファイル:"), this);
    Label1->setGeometry(8, 6, 90, 12);
    Panel1 = pathLine(this, {16, 20, 285, 17}, 42);
    Label2 = new QLabel(QStringLiteral("変換後ファイル:"), this);
    Label2->setGeometry(8, 38, 90, 12);
    Panel2 = pathLine(this, {15, 52, 285, 17}, 43);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(8, 80, 293, 16);
    ProgressBar1->setTextVisible(false);
    setHelpContext(ProgressBar1, 41);
    Label3 = new QLabel(QStringLiteral("0"), this);
    Label3->setGeometry(212, 102, 88, 16);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont counterFont = font();
    counterFont.setBold(true);
    Label3->setFont(counterFont);
    QPalette navy = Label3->palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    Label3->setPalette(navy);
    BitBtn1 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    BitBtn1->setGeometry(120, 104, 75, 25);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BitBtn1->setCursor(Qt::ArrowCursor);
    connect(BitBtn1, &QPushButton::clicked, this, &TProgressForm::BitBtn1Click);
}

void TProgressForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TProgressForm::FormShow() {
    placeCentredOver(this, forms().MainForm, true);
    CancelRequested = false;
    ProgressBar1->setRange(0, TotalCount);
    ProgressBar1->setValue(0);
    Label3->setText(QStringLiteral("0/%1").arg(TotalCount));
    Panel1->clear();
    Panel2->clear();
    BitBtn1->setFocus();
}

void TProgressForm::SetPaths(const QString& inputPath, const QString& outputPath) {
    Panel1->setText(shortenedPath(inputPath, Panel1->width(), font()));
    Panel2->setText(shortenedPath(outputPath, Panel2->width(), font()));
}

StepAnswer TProgressForm::StepProgress() {
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    Label3->setText(QStringLiteral("%1/%2").arg(ProgressBar1->value()).arg(TotalCount));
    return CancelRequested ? StepAnswer::Cancel : StepAnswer::GoOn;
}

void TProgressForm::BitBtn1Click() {
    CancelRequested = true;
}

// Esc (the dialog's cancel key) presses ｷｬﾝｾﾙ; the dialog stays.
void TProgressForm::reject() {
    BitBtn1Click();
}

void TProgressForm::closeEvent(QCloseEvent* event) {
    if (event->spontaneous()) {
        // The close box (or the window manager's close) is ｷｬﾝｾﾙ: the run
        // stops after the file in work and closes the dialog itself.
        BitBtn1Click();
        event->ignore();
        return;
    }
    event->accept();  // closed by the program
}

}  // namespace kobaru
