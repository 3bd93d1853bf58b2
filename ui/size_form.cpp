// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/size_form.h"

#include "controls/sa_num_edit.h"
#include "core/conversion_error.h"
#include "core/conversion_settings.h"
#include "core/parse_integer.h"
#include "messages/failure_text.h"
#include "ui/app_fonts.h"
#include "ui/dialog_frame.h"
#include "ui/dialog_placement.h"
#include "ui/message_box.h"
#include "ui/spin_button.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace kobaru {
namespace {

// The arrows' guards: no up arrow goes past 3999, no down arrow below 0.
// Each guard truncates the value's quotient toward zero, as integer
// division does.
int thousandsUp(int v) {
    return v / 1000 < 3 ? v + 1000 : v;
}
int thousandsDown(int v) {
    return v / 1000 > 0 ? v - 1000 : v;
}
int hundredsUp(int v) {
    return v / 100 < 39 ? v + 100 : v;
}
int hundredsDown(int v) {
    return v / 100 > 0 ? v - 100 : v;
}
int tensUp(int v) {
    return v / 10 < 399 ? v + 10 : v;
}
int tensDown(int v) {
    return v / 10 > 0 ? v - 10 : v;
}
int onesUp(int v) {
    return v < kMaxSize ? v + 1 : v;
}
// The only arrow that lifts a small value to the least size.
int onesDown(int v) {
    const int stepped = v > 0 ? v - 1 : v;
    return stepped < kMinSize ? kMinSize : stepped;
}

}  // namespace

TSizeForm::TSizeForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("サイズ変更"));
    setUpFixedDialog(this, {230, 86}, msGothic(12));

    promptLabel = new QLabel(QStringLiteral("変換後の画像サイズを指定してください"), this);
    promptLabel->setGeometry(8, 8, 216, 12);

    sizeField = new TSaNumEdit(this);
    sizeField->SetIntegerLength(4);
    sizeField->SetComma(false);
    sizeField->SetMinus(false);
    sizeField->SetLeftMargin(0);
    sizeField->SetRightMargin(0);
    sizeField->SetText(QStringLiteral("3000"));
    sizeField->move(8, 29);
    sizeField->resize(40, sizeField->height());

    TSpinButton** spins[] = {&thousandsSpin, &hundredsSpin, &tensSpin, &onesSpin};
    for (int i = 0; i < 4; ++i) {
        auto* spin = new TSpinButton(this);
        spin->setGeometry(52 + 16 * i, 27, 15, 22);
        *spins[i] = spin;
    }
    connect(thousandsSpin, &TSpinButton::OnUpClick, this, &TSizeForm::thousandsUpClick);
    connect(thousandsSpin, &TSpinButton::OnDownClick, this, &TSizeForm::thousandsDownClick);
    connect(hundredsSpin, &TSpinButton::OnUpClick, this, &TSizeForm::hundredsUpClick);
    connect(hundredsSpin, &TSpinButton::OnDownClick, this, &TSizeForm::hundredsDownClick);
    connect(tensSpin, &TSpinButton::OnUpClick, this, &TSizeForm::tensUpClick);
    connect(tensSpin, &TSpinButton::OnDownClick, this, &TSizeForm::tensDownClick);
    connect(onesSpin, &TSpinButton::OnUpClick, this, &TSizeForm::onesUpClick);
    connect(onesSpin, &TSpinButton::OnDownClick, this, &TSizeForm::onesDownClick);

    rangeLabel = new QLabel(QStringLiteral("(8～3999)"), this);
    rangeLabel->setGeometry(120, 32, 70, 12);
    rangeLabel->setFont(msGothic(12, true));
    QPalette red = rangeLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    rangeLabel->setPalette(red);

    acceptButton = okButton(this, QStringLiteral("OK"), {68, 56, 75, 25});
    rejectButton = cancelButton(this, this, QStringLiteral("ｷｬﾝｾﾙ"), {149, 56, 75, 25});
    connect(acceptButton, &QPushButton::clicked, this, &TSizeForm::confirm);
    connect(sizeField, &TSaNumEdit::OnExit, this, &TSizeForm::sizeFieldExit);
    setTabOrder(sizeField, acceptButton);
    setTabOrder(acceptButton, rejectButton);
}

std::optional<QString> TSizeForm::askSize(QWidget* openedFrom, const QString& size) {
    prepare(openedFrom, size);
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return chosenSize;
}

void TSizeForm::prepare(QWidget* openedFrom, const QString& size) {
    opener = openedFrom;
    givenSize = size;
}

void TSizeForm::showEvent(QShowEvent* event) {
    beforeShowing();
    QDialog::showEvent(event);
}

void TSizeForm::beforeShowing() {
    if (opener != nullptr) {
        placeCentredOver(this, opener, false);
    }
    sizeField->SetText(givenSize);
    sizeField->setFocus();
}

void TSizeForm::arrowClick(int (*rule)(int)) {
    try {
        sizeField->SetText(QString::number(rule(parseInteger(sizeField->GetText()))));
    } catch (const ConversionError& e) {
        showErrorBox(this, failureText(e.failure()));
    }
    sizeField->setFocus();
}

void TSizeForm::thousandsUpClick() {
    arrowClick(thousandsUp);
}
void TSizeForm::thousandsDownClick() {
    arrowClick(thousandsDown);
}
void TSizeForm::hundredsUpClick() {
    arrowClick(hundredsUp);
}
void TSizeForm::hundredsDownClick() {
    arrowClick(hundredsDown);
}
void TSizeForm::tensUpClick() {
    arrowClick(tensUp);
}
void TSizeForm::tensDownClick() {
    arrowClick(tensDown);
}
void TSizeForm::onesUpClick() {
    arrowClick(onesUp);
}
void TSizeForm::onesDownClick() {
    arrowClick(onesDown);
}

void TSizeForm::boundField() {
    if (parseInteger(sizeField->GetText()) > kMaxSize) {
        sizeField->SetText(QString::number(kMaxSize));
    }
    if (parseInteger(sizeField->GetText()) < kMinSize) {
        sizeField->SetText(QString::number(kMinSize));
    }
}

void TSizeForm::sizeFieldExit() {
    try {
        boundField();
    } catch (const ConversionError& e) {
        // The focus is still moving: the error is shown once it has settled,
        // unless the click that moved it was the cancel button.
        const QString text = failureText(e.failure());
        errorPending = true;
        QTimer::singleShot(0, this, [this, text] {
            if (isVisible()) {
                showErrorBox(this, text);
            }
            errorPending = false;
        });
    }
}

void TSizeForm::confirm() {
    // Enter confirms while the field still has the focus: the bounds apply
    // as when the field is left. A field that holds no number passes
    // nothing on; the dialog stays open.
    try {
        boundField();
    } catch (const ConversionError& e) {
        if (!errorPending) {  // leaving the field by this click reports it already
            showErrorBox(this, failureText(e.failure()));
        }
        return;
    }
    chosenSize = sizeField->GetText();
    accept();
}

}  // namespace kobaru
