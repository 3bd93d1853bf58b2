// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/message_boxes.h"

#include "uninstaller/texts.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace qbuninst {
namespace {

// Builds the uninstaller's message boxes and runs them. makeBox sets what they share and each make
// function adds its text and buttons, returning an unshown box that the caller owns.
// askConfirmation, showAdvice and ShowErrorMessage build a box, block in exec() until it is
// answered, and then destroy it.
std::unique_ptr<QMessageBox> makeBox(QMessageBox::Icon icon, const QString& text, QWidget* owner) {
    auto box =
        std::make_unique<QMessageBox>(icon, texts::kCaption, text, QMessageBox::NoButton, owner);
    // Qt would otherwise guess the format, and a display name containing tags could be drawn as
    // rich text.
    box->setTextFormat(Qt::PlainText);
    return box;
}

void addYesNo(QMessageBox& box, QMessageBox::StandardButton defaultButton) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // button() returns null until setStandardButtons has created the buttons, so the order
    // matters.
    box.button(QMessageBox::Yes)->setText(texts::kYes);
    box.button(QMessageBox::No)->setText(texts::kNo);
    box.setDefaultButton(defaultButton);
    // Pressing Escape or closing the window thus counts as No, and askConfirmation returns false.
    box.setEscapeButton(QMessageBox::No);
}

}  // namespace

QString errorText(ErrorNumber number) {
    switch (number) {
        case ErrorNumber::ReadData:
            return texts::kErrorReadData;
        case ErrorNumber::WriteData:
            return texts::kErrorWriteData;
        case ErrorNumber::Start:
            return texts::kErrorStart;
        case ErrorNumber::Init:
            return texts::kErrorInit;
    }
    // Reached just for a value outside the enumeration.
    return {};
}

std::unique_ptr<QMessageBox> makeConfirmationBox(const QString& displayName) {
    auto box = makeBox(QMessageBox::Warning, displayName + texts::kConfirmQuestion, nullptr);
    addYesNo(*box, QMessageBox::No);
    return box;
}

QString adviceText(const QString& programPath, bool packed) {
    const QFileInfo program(programPath);
    // The first absolutePath drops the file name, the second the folder holding it:
    // "/opt/kobaru/bin/qbuninst" gives "/opt/kobaru".
    const QString prefix = QFileInfo(program.absolutePath()).absolutePath();
    // Passing both paths in one arg() call replaces the markers in a single pass, so a "%2" inside
    // the first path stays as it is.
    return packed ? texts::kAdviceInstallScript.arg(prefix, program.absoluteFilePath())
                  : texts::kAdviceCmakeInstall.arg(prefix);
}

std::unique_ptr<QMessageBox> makeAdviceBox(const QString& text) {
    auto box = makeBox(QMessageBox::Information, text, nullptr);
    box->setStandardButtons(QMessageBox::Ok);
    box->button(QMessageBox::Ok)->setText(texts::kOk);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

std::unique_ptr<QMessageBox> makeErrorBox(ErrorNumber number, QWidget* owner) {
    // An owner is also the box's Qt parent and would delete it, so the returned pointer must be
    // released before the owner goes.
    auto box = makeBox(QMessageBox::Critical, errorText(number), owner);
    box->setStandardButtons(QMessageBox::Ok);
    box->button(QMessageBox::Ok)->setText(texts::kOk);
    return box;
}

bool askConfirmation(const QString& displayName) {
    return makeConfirmationBox(displayName)->exec() == QMessageBox::Yes;
}

void showAdvice(const QString& text) {
    makeAdviceBox(text)->exec();
}

void ShowErrorMessage(ErrorNumber number, QWidget* owner) {
    makeErrorBox(number, owner)->exec();
}

}  // namespace qbuninst
