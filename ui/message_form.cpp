// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message_form.h"

#include "ui/app_fonts.h"
#include "ui/close_request_passage.h"
#include "ui/dialog_frame.h"
#include "ui/dialog_placement.h"
#include "ui/help_viewer.h"
#include "ui/path_display.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace kobaru {
namespace {

// Asks whether an existing output file may be overwritten and hands the choice back through the
// member `result`. ask resets `result`, runs the dialog modally and reads `result` afterwards;
// buttons, keys and stopAsking set it through answer, which also ends the modal loop. The dialog's
// own accept or reject code is ignored, so a new way out must leave the right value in `result`.
constexpr int kPathWidth = 297;

}  // namespace

TFileCheckForm::TFileCheckForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("確認"));
    setUpFixedDialog(this, {356, 101}, msGothic(12));

    questionIcon = new QLabel(this);
    questionIcon->setGeometry(8, 8, 32, 32);
    questionIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    pathLabel = new QLabel(QStringLiteral("\"\""), this);
    pathLabel->setGeometry(48, 8, kPathWidth, 12);
    pathLabel->setTextFormat(Qt::PlainText);
    questionLabel = new QLabel(QStringLiteral("は、同名のファイルがあります。上書きしますか？"), this);
    questionLabel->setGeometry(72, 24, 276, 12);

    struct ButtonSpec {
        QPushButton** button;
        const char* caption;
        QRect geometry;
        int helpTopic;
        OverwriteAnswer answer;
    };
    const ButtonSpec buttons[] = {
        {&yesButton, " 上書する(&Y)", {116, 44, 115, 25}, 36, OverwriteAnswer::Yes},
        {&noButton, "上書しない(&N)", {237, 44, 115, 25}, 37, OverwriteAnswer::No},
        {&allButton, " 全て上書(&A)", {116, 73, 115, 25}, 38, OverwriteAnswer::All},
        {&stopButton, " 全て中止(&C)", {237, 73, 115, 25}, 39, OverwriteAnswer::Cancel},
    };
    for (const ButtonSpec& spec : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(spec.caption), this);
        button->setGeometry(spec.geometry);
        setHelpContext(button, spec.helpTopic);
        // The table lives only until the constructor returns, so the lambda takes its own copy of
        // the answer rather than a reference to `spec`.
        const OverwriteAnswer given = spec.answer;
        connect(button, &QPushButton::clicked, this, [this, given] { answer(given); });
        *spec.button = button;
    }
    yesButton->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    noButton->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    allButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    stopButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    yesButton->setDefault(true);
}

OverwriteAnswer TFileCheckForm::ask(const QString& outputPath) {
    pathLabel->setText(u'"' + shortenedPath(outputPath, kPathWidth, font()) + u'"');
    // The same dialog can be asked again: without this reset, a way out that bypasses answer could
    // return the previous choice.
    result = OverwriteAnswer::Cancel;
    // Lives until ask returns, so it covers the whole of exec.
    const CloseRequestPassage ownerCloseBox(parentWidget());
    exec();
    return result;
}

void TFileCheckForm::showEvent(QShowEvent* event) {
    placeCentredOver(this, parentWidget(), true);
    // Focus goes back to Yes at each showing, since the last one may have left it on another
    // button.
    yesButton->setFocus();
    QDialog::showEvent(event);
}

void TFileCheckForm::stopAsking() {
    if (isVisible()) {
        answer(OverwriteAnswer::Cancel);
    }
}

void TFileCheckForm::answer(OverwriteAnswer given) {
    result = given;
    accept();
}

// The letters work without Alt. Escape is taken here because QDialog would reject the dialog, and
// ask would then return Cancel, stopping the run, instead of No for this one file.
void TFileCheckForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Y:
            answer(OverwriteAnswer::Yes);
            return;
        case Qt::Key_N:
        case Qt::Key_Escape:
            answer(OverwriteAnswer::No);
            return;
        case Qt::Key_A:
            answer(OverwriteAnswer::All);
            return;
        case Qt::Key_C:
            answer(OverwriteAnswer::Cancel);
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void TFileCheckForm::closeEvent(QCloseEvent* event) {
    // The close box stops the run.
    result = OverwriteAnswer::Cancel;
    QDialog::closeEvent(event);
}

}  // namespace kobaru
