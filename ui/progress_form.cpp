// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progress_form.h"

#include "ui/app_fonts.h"
#include "ui/dialog_frame.h"
#include "ui/dialog_placement.h"
#include "ui/help_viewer.h"
#include "ui/path_display.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace kobaru {
namespace {

// Shows how far a run has come and passes on the user's wish to stop it. Each showing resets the
// bar, the counter, the paths and the cancel flag from totalCount, which must therefore be set
// before the form is shown; setPaths() and stepProgress() then update it. The button, Esc and the
// close box all end in stopClick(), which records the request and emits a signal but leaves the
// form open.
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

    inputCaption = new QLabel(QStringLiteral("変換前ファイル:"), this);
    inputCaption->setGeometry(8, 6, 90, 12);
    inputPathLabel = pathLine(this, {16, 20, 285, 17}, 42);
    outputCaption = new QLabel(QStringLiteral("変換後ファイル:"), this);
    outputCaption->setGeometry(8, 38, 90, 12);
    outputPathLabel = pathLine(this, {15, 52, 285, 17}, 43);
    progressBar = new QProgressBar(this);
    progressBar->setGeometry(8, 80, 293, 16);
    progressBar->setTextVisible(false);
    setHelpContext(progressBar, 41);
    counterLabel = new QLabel(QStringLiteral("0"), this);
    counterLabel->setGeometry(212, 102, 88, 16);
    counterLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only a copy of the font is made bold: font() itself stays as it is, since setPaths()
    // measures the paths with it.
    QFont counterFont = font();
    counterFont.setBold(true);
    counterLabel->setFont(counterFont);
    QPalette navy = counterLabel->palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    counterLabel->setPalette(navy);
    stopButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    stopButton->setGeometry(120, 104, 75, 25);
    stopButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // The button would otherwise inherit the form's busy cursor and look as if it could not be
    // pressed.
    stopButton->setCursor(Qt::ArrowCursor);
    connect(stopButton, &QPushButton::clicked, this, &TProgressForm::stopClick);
}

void TProgressForm::showEvent(QShowEvent* event) {
    beforeShowing();
    QDialog::showEvent(event);
}

void TProgressForm::beforeShowing() {
    placeCentredOver(this, parentWidget(), true);
    // A cancel from an earlier run must not stop the next one.
    cancelRequested = false;
    progressBar->setRange(0, totalCount);
    progressBar->setValue(0);
    counterLabel->setText(QStringLiteral("0/%1").arg(totalCount));
    inputPathLabel->clear();
    outputPathLabel->clear();
    stopButton->setFocus();
}

void TProgressForm::setPaths(const QString& inputPath, const QString& outputPath) {
    // Each path is cut to the width of its own label, so a change of the label's geometry carries
    // over here.
    inputPathLabel->setText(shortenedPath(inputPath, inputPathLabel->width(), font()));
    outputPathLabel->setText(shortenedPath(outputPath, outputPathLabel->width(), font()));
}

void TProgressForm::stepProgress() {
    // The bar's value is also the count of files done. QProgressBar ignores a value above its
    // maximum, so with a total of 3 a fourth step still reads 3/3.
    progressBar->setValue(progressBar->value() + 1);
    counterLabel->setText(QStringLiteral("%1/%2").arg(progressBar->value()).arg(totalCount));
}

void TProgressForm::stopClick() {
    cancelRequested = true;
    emit stopRequested();
}

// Esc (the dialog's cancel key) presses ｷｬﾝｾﾙ; the dialog stays.
void TProgressForm::reject() {
    // The base reject() is left out on purpose: it would hide the form while the run is still
    // going.
    stopClick();
}

void TProgressForm::closeEvent(QCloseEvent* event) {
    // Spontaneous events come from the window system; a close() call in the program is not one and
    // goes to the accept below.
    if (event->spontaneous()) {
        // The close box (or the window manager's close) is ｷｬﾝｾﾙ: the run
        // stops the files in work and closes the dialog itself. While a
        // question waits it is no answer to it.
        if (isEnabled()) {
            stopClick();
        }
        // Keeps the form open even when it is disabled and the click was skipped.
        event->ignore();
        return;
    }
    // Accepted directly, because QDialog's own handler would call reject(), which here asks for a
    // stop and does not close.
    event->accept();  // closed by the program
}

}  // namespace kobaru
