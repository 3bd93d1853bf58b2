// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message_form.h"

#include "ui/app_fonts.h"
#include "ui/dialog_frame.h"
#include "ui/dialog_placement.h"
#include "ui/help_viewer.h"
#include "ui/path_display.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QWindow>

namespace kobaru {
namespace {

// Asks what to do about an output that already exists and reports the answer through a signal. The
// constructor builds the buttons from a table that pairs each with its answer; ask() picks the
// wording and the buttons for the case and returns at once. A click, a key or stopAsking() stores
// an answer in result and accepts the dialog, while the close box stores Cancel. Both ways lead to
// the finished signal, whose handler emits whatever result holds, so result must be set before the
// dialog closes.
constexpr int kPathWidth = 297;

}  // namespace

TFileCheckForm::TFileCheckForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("確認"));
    setUpFixedDialog(this, {356, 130}, msGothic(12));
    // Nothing blocks the owner, whose close box must reach it; the question
    // keeps the focus from the owner's windows all the same.
    setWindowModality(Qt::NonModal);
    // Connected once for the dialog's whole life, so keepFocus itself checks that a question is
    // open.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TFileCheckForm::keepFocus);

    questionIcon = new QLabel(this);
    questionIcon->setGeometry(8, 8, 32, 32);
    questionIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    pathLabel = new QLabel(QStringLiteral("\"\""), this);
    pathLabel->setGeometry(48, 8, kPathWidth, 12);
    // A path is shown literally, even when it holds characters that would read as markup.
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
    // The overwrite and the replace-source buttons share one rectangle, so ask() must never show
    // both.
    const ButtonSpec buttons[] = {
        {&yesButton, " 上書する(&Y)", {116, 44, 115, 25}, 36, OverwriteAnswer::Yes},
        {&noButton, "上書しない(&N)", {237, 44, 115, 25}, 37, OverwriteAnswer::No},
        {&replaceSourceButton, " 元画像を置換(&R)", {116, 44, 115, 25}, 44,
         OverwriteAnswer::ReplaceSource},
        {&allButton, " 全て上書(&A)", {116, 73, 115, 25}, 38, OverwriteAnswer::All},
        {&skipAllButton, " 全てスキップ(&S)", {237, 73, 115, 25}, 40, OverwriteAnswer::SkipAll},
        {&stopButton, " 全て中止(&C)", {237, 102, 115, 25}, 39, OverwriteAnswer::Cancel},
    };
    for (const ButtonSpec& spec : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(spec.caption), this);
        button->setGeometry(spec.geometry);
        setHelpContext(button, spec.helpTopic);
        // The table is local to the constructor; the click handler outlives it and needs its own
        // copy of the answer.
        const OverwriteAnswer given = spec.answer;
        connect(button, &QPushButton::clicked, this, [this, given] { answer(given); });
        *spec.button = button;
    }
    yesButton->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    noButton->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    allButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    stopButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    skipAllButton->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    replaceSourceButton->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    replaceSourceButton->hide();
    // Every way the dialog closes (a button, a key, the close box) ends here.
    connect(this, &QDialog::finished, this, [this] { emit answered(result); });
}

void TFileCheckForm::ask(const QString& outputPath, bool source) {
    // Set before show(), because showEvent chooses the focused button by it. keyPressEvent later
    // uses it to ignore the keys of hidden buttons.
    askingAboutSource = source;
    questionLabel->setText(source ? QStringLiteral("は、変換する元の画像です。置き換えますか？")
                                  : QStringLiteral("は、同名のファイルがあります。上書きしますか？"));
    // The buttons for No, skip all and stop stay visible for both questions.
    yesButton->setVisible(!source);
    allButton->setVisible(!source);
    replaceSourceButton->setVisible(source);
    // Enter keeps a source: replacing one takes its own button.
    yesButton->setDefault(!source);
    noButton->setDefault(source);
    pathLabel->setText(u'"' + shortenedPath(outputPath, kPathWidth, font()) + u'"');
    // Clears the answer left from the previous question: a close that gives none counts as
    // stopping the run.
    result = OverwriteAnswer::Cancel;
    show();
    raise();
    activateWindow();
}

void TFileCheckForm::showEvent(QShowEvent* event) {
    placeCentredOver(this, parentWidget(), true);
    (askingAboutSource ? noButton : yesButton)->setFocus();
    QDialog::showEvent(event);
}

// A window of the owner (the main window, the progress) that takes the
// focus while the question waits gives it back, as to a modal dialog: the
// owner's input is off, and the answer is what the run waits for.
void TFileCheckForm::keepFocus(QWindow* now) {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    // A null window means that the focus went to another program, which may keep it. The dialog's
    // own window is let through here, since it too belongs to the owner and would match the test
    // below.
    if (!isVisible() || now == nullptr || owner == nullptr || now == windowHandle()) {
        return;
    }
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        const QWidget* windowOwner =
            window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
        // Matches the owner itself or a top-level window whose parent lies in the owner. A window
        // opened from this dialog has the dialog as its owner, so it keeps the focus.
        if (window->windowHandle() == now && (window == owner || windowOwner == owner)) {
            activateWindow();
            return;
        }
    }
}

void TFileCheckForm::stopAsking() {
    // Without this test a stop between questions would send an answer nobody asked for.
    if (isVisible()) {
        answer(OverwriteAnswer::Cancel);
    }
}

void TFileCheckForm::answer(OverwriteAnswer given) {
    // Stored first, because accept() emits finished, and so answered, before it returns.
    result = given;
    accept();
}

void TFileCheckForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Y:
            // For a source the Y key is swallowed without effect: its button is hidden, and only R
            // may replace a source.
            if (!askingAboutSource) {
                answer(OverwriteAnswer::Yes);
            }
            return;
        case Qt::Key_R:
            if (askingAboutSource) {
                answer(OverwriteAnswer::ReplaceSource);
            }
            return;
        case Qt::Key_S:
            answer(OverwriteAnswer::SkipAll);
            return;
        // Esc is taken here and not left to QDialog, whose reject() would end with the preset
        // Cancel and stop the run; this way it only keeps the one file.
        case Qt::Key_N:
        case Qt::Key_Escape:
            answer(OverwriteAnswer::No);
            return;
        case Qt::Key_A:
            if (!askingAboutSource) {
                answer(OverwriteAnswer::All);
            }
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
    // The base handler rejects the visible dialog, which emits finished and so sends the Cancel
    // stored above.
    QDialog::closeEvent(event);
}

}  // namespace kobaru
