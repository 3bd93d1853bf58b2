#include "uninstaller/message_boxes.h"

#include "uninstaller/texts.h"

#include <QMessageBox>
#include <QPushButton>

namespace qbuninst {
namespace {

std::unique_ptr<QMessageBox> makeBox(QMessageBox::Icon icon, const QString& text, QWidget* owner) {
    auto box =
        std::make_unique<QMessageBox>(icon, texts::kCaption, text, QMessageBox::NoButton, owner);
    box->setTextFormat(Qt::PlainText);
    return box;
}

void addYesNo(QMessageBox& box, QMessageBox::StandardButton defaultButton) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(texts::kYes);
    box.button(QMessageBox::No)->setText(texts::kNo);
    box.setDefaultButton(defaultButton);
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
    return {};
}

std::unique_ptr<QMessageBox> makeConfirmationBox(const QString& displayName) {
    auto box = makeBox(QMessageBox::Warning, displayName + texts::kConfirmQuestion, nullptr);
    addYesNo(*box, QMessageBox::No);
    return box;
}

std::unique_ptr<QMessageBox> makeAdviceBox() {
    auto box = makeBox(QMessageBox::Warning, texts::kAdvice, nullptr);
    addYesNo(*box, QMessageBox::Yes);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

std::unique_ptr<QMessageBox> makeErrorBox(ErrorNumber number, QWidget* owner) {
    auto box = makeBox(QMessageBox::Critical, errorText(number), owner);
    box->setStandardButtons(QMessageBox::Ok);
    box->button(QMessageBox::Ok)->setText(texts::kOk);
    return box;
}

bool askConfirmation(const QString& displayName) {
    return makeConfirmationBox(displayName)->exec() == QMessageBox::Yes;
}

bool askAdvice() {
    return makeAdviceBox()->exec() == QMessageBox::Yes;
}

void ShowErrorMessage(ErrorNumber number, QWidget* owner) {
    makeErrorBox(number, owner)->exec();
}

}  // namespace qbuninst
