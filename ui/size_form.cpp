// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/size_form.h"

#include "controls/sa_num_edit.h"
#include "core/base/conversion_error.h"
#include "core/base/conversion_settings.h"
#include "core/base/parse_integer.h"
#include "messages/failure_text.h"
#include "settings/size_fields.h"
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

// The arrows' guards: no up arrow goes past the range's top, no down arrow
// below 0; the ones' down arrow is the only one that lifts a small value to
// the range's least.
int stepped(int value, int step, SizeRange range) {
    // A step that would pass the top is dropped whole, not cut to the limit: with a top of 3999,
    // 3500 plus 1000 stays 3500. Comparing with most - step also avoids overflow in the sum.
    if (step > 0) {
        return value <= range.most - step ? value + step : value;
    }
    if (step < -1) {
        // Only zero is guarded here, so the result may lie under the range's least: 105 less 100
        // gives 5, while 50 less 100 stays 50. boundField deals with such values later.
        return value + step >= 0 ? value + step : value;
    }
    // With a least of 8, 9 becomes 8, 8 stays 8 (7 is lifted back), and 0 jumps to 8.
    const int lowered = value > 0 ? value - 1 : value;
    return lowered < range.least ? range.least : lowered;
}

constexpr int kRowStep = 28;  // from the width's row to the height's under 枠内

}  // namespace

TSaNumEdit* makeSizeField(QWidget* parent, QPoint place, int width) {
    auto* field = new TSaNumEdit(parent);
    field->SetIntegerLength(4);
    field->SetComma(false);
    field->SetMinus(false);
    field->SetLeftMargin(0);
    field->SetRightMargin(0);
    field->move(place);
    // Only the width is chosen by the caller; the field keeps its own height.
    field->resize(width, field->height());
    return field;
}

TSizeForm::TSizeForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("サイズ変更"));
    setUpFixedDialog(this, {230, 86}, msGothic(12));

    promptLabel = new QLabel(QStringLiteral("変換後の画像サイズを指定してください"), this);
    promptLabel->setGeometry(8, 8, 216, 12);

    sizeField = makeSizeField(this, {8, 29}, 40);
    sizeField->SetText(QStringLiteral("3000"));
    boxHeightField = makeSizeField(this, {8, 29 + kRowStep}, 40);
    widthLabel = new QLabel(QStringLiteral("幅:"), this);
    heightLabel = new QLabel(QStringLiteral("高さ:"), this);

    // Pointers to the members let one loop create the width's four spin buttons together with the
    // height's, largest step first in both rows.
    TSpinButton** spins[] = {&thousandsSpin, &hundredsSpin, &tensSpin, &onesSpin};
    constexpr int steps[] = {1000, 100, 10, 1};
    for (int i = 0; i < 4; ++i) {
        *spins[i] = new TSpinButton(this);
        boxHeightSpins[static_cast<std::size_t>(i)] = new TSpinButton(this);
        TSpinButton* box = boxHeightSpins[static_cast<std::size_t>(i)];
        // The height's arrows go straight to arrowClick with their step captured by value, as the
        // loop variable is gone when they fire. The width's arrows use the named slots connected
        // below.
        connect(box, &TSpinButton::OnUpClick, this,
                [this, step = steps[i]] { arrowClick(boxHeightField, step); });
        connect(box, &TSpinButton::OnDownClick, this,
                [this, step = steps[i]] { arrowClick(boxHeightField, -step); });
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
    rangeLabel->setFont(msGothic(12, true));
    QPalette red = rangeLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    rangeLabel->setPalette(red);

    acceptButton = okButton(this, QStringLiteral("OK"), {68, 56, 75, 25});
    rejectButton = cancelButton(this, this, QStringLiteral("ｷｬﾝｾﾙ"), {149, 56, 75, 25});
    connect(acceptButton, &QPushButton::clicked, this, &TSizeForm::confirm);
    connect(sizeField, &TSaNumEdit::OnExit, this, &TSizeForm::sizeFieldExit);
    connect(boxHeightField, &TSaNumEdit::OnExit, this, &TSizeForm::sizeFieldExit);
    setTabOrder(sizeField, boxHeightField);
    setTabOrder(boxHeightField, acceptButton);
    setTabOrder(acceptButton, rejectButton);
    layOut(false);
}

// One row as the dialog always was; under 枠内 the rows are labelled and
// the height's row goes below the width's.
void TSizeForm::layOut(bool box) {
    // The row labels start at 8 and are 28 wide, so under 枠内 the fields begin at 36.
    const int left = box ? 36 : 8;
    sizeField->move(left, 29);
    boxHeightField->move(left, 29 + kRowStep);
    TSpinButton* const spins[] = {thousandsSpin, hundredsSpin, tensSpin, onesSpin};
    for (int i = 0; i < 4; ++i) {
        // The 40-pixel field is followed by a gap of 4, then by spin buttons 15 wide at a pitch of
        // 16. The last one ends at left + 107, just before the range label at left + 112.
        spins[i]->setGeometry(left + 44 + 16 * i, 27, 15, 22);
        boxHeightSpins[static_cast<std::size_t>(i)]->setGeometry(left + 44 + 16 * i,
                                                                 27 + kRowStep, 15, 22);
        boxHeightSpins[static_cast<std::size_t>(i)]->setVisible(box);
    }
    rangeLabel->setGeometry(left + 112, 32, 70, 12);
    widthLabel->setGeometry(8, 32, 28, 12);
    heightLabel->setGeometry(8, 32 + kRowStep, 28, 12);
    for (QWidget* boxOnly : std::initializer_list<QWidget*>{widthLabel, heightLabel, boxHeightField}) {
        boxOnly->setVisible(box);
    }
    const int extra = box ? kRowStep : 0;
    acceptButton->move(68, 56 + extra);
    rejectButton->move(149, 56 + extra);
    // The second row adds 28 pixels: the dialog is 86 high with one row and 114 with two. The
    // buttons above move down by the same amount.
    setFixedSize(230, 86 + extra);
    promptLabel->setText(box ? QStringLiteral("枠の幅と高さを指定してください")
                             : QStringLiteral("変換後の画像サイズを指定してください"));
}

std::optional<QString> TSizeForm::askSize(QWidget* openedFrom, const QString& size) {
    prepare(openedFrom, size);
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return chosenSize;
}

std::optional<SizeChoice> TSizeForm::askSize(QWidget* openedFrom, const SizeChoice& size) {
    prepare(openedFrom, size);
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The side is not edited here, so it is returned as it was given.
    return SizeChoice{chosenSize, size.side, chosenBoxHeight};
}

void TSizeForm::prepare(QWidget* openedFrom, const QString& size) {
    prepare(openedFrom, SizeChoice{size});
}

// This only stores the request. The fields are filled when the dialog is shown, so prepare has to
// come before exec().
void TSizeForm::prepare(QWidget* openedFrom, const SizeChoice& size) {
    opener = openedFrom;
    given = size;
}

void TSizeForm::showEvent(QShowEvent* event) {
    beforeShowing();
    QDialog::showEvent(event);
}

void TSizeForm::beforeShowing() {
    // The dialog is reused for different kinds of size, so range, rows and marks are worked out
    // anew at each showing.
    const SizeRange range = sizeRangeOf(given.side);
    // This sets the dialog's final size and therefore comes before the centring below.
    layOut(given.side == SizeMode::smFitBox);
    // The empty string removes a "%" left from an earlier showing.
    sizeField->SetRightMark(sizeIsPercent(given.side) ? QStringLiteral("%") : QString());
    rangeLabel->setText(sizeIsPercent(given.side)
                            ? QStringLiteral("(%1～%2%)").arg(range.least).arg(range.most)
                            : QStringLiteral("(%1～%2)").arg(range.least).arg(range.most));
    if (opener != nullptr) {
        placeCentredOver(this, opener, false);
    }
    sizeField->SetText(given.sizeText);
    boxHeightField->SetText(QString::number(given.boxHeight));
    sizeField->setFocus();
}

void TSizeForm::arrowClick(TSaNumEdit* field, int step) {
    // The height exists only under 枠内 and uses that range; the width follows the side that was
    // given.
    const SizeMode side = field == boxHeightField ? SizeMode::smFitBox : given.side;
    try {
        // If the field holds no number, the exception skips SetText: the text stays as typed and
        // the error is shown. The focus returns to the field either way.
        field->SetText(
            QString::number(stepped(parseInteger(field->GetText()), step, sizeRangeOf(side))));
    } catch (const ConversionError& e) {
        showErrorBox(this, failureText(e.failure()));
    }
    field->setFocus();
}

void TSizeForm::thousandsUpClick() {
    arrowClick(sizeField, 1000);
}
void TSizeForm::thousandsDownClick() {
    arrowClick(sizeField, -1000);
}
void TSizeForm::hundredsUpClick() {
    arrowClick(sizeField, 100);
}
void TSizeForm::hundredsDownClick() {
    arrowClick(sizeField, -100);
}
void TSizeForm::tensUpClick() {
    arrowClick(sizeField, 10);
}
void TSizeForm::tensDownClick() {
    arrowClick(sizeField, -10);
}
void TSizeForm::onesUpClick() {
    arrowClick(sizeField, 1);
}
void TSizeForm::onesDownClick() {
    arrowClick(sizeField, -1);
}

// Brings the typed values into range, and lets a ConversionError through to the caller. The width
// goes first, so an error there leaves the height untouched. Outside 枠内 the hidden height field is
// not looked at.
void TSizeForm::boundField() {
    const auto bound = [](TSaNumEdit* field, SizeRange range) {
        const QString bounded = boundedSizeText(field->GetText(), range);
        // Text already within bounds is not written again.
        if (bounded != field->GetText()) {
            field->SetText(bounded);
        }
    };
    bound(sizeField, sizeRangeOf(given.side));
    if (given.side == SizeMode::smFitBox) {
        bound(boxHeightField, sizeRangeOf(SizeMode::smFitBox));
    }
}

void TSizeForm::sizeFieldExit() {
    try {
        boundField();
    } catch (const ConversionError& e) {
        // The focus is still moving: the error is shown once it has settled,
        // unless the click that moved it was the cancel button.
        const QString text = failureText(e.failure());
        // Set at once, not in the timer: when the click that left the field was on OK, confirm
        // runs before the timer and must find the flag to avoid a second error box.
        errorPending = true;
        // The lambda copies the text because the exception is gone by then. With this as context,
        // the call is dropped if the form is destroyed first.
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
        // Bounding happens before anything is stored, so a field without a number leaves
        // chosenSize and chosenBoxHeight from the previous confirmation unchanged.
        boundField();
    } catch (const ConversionError& e) {
        if (!errorPending) {  // leaving the field by this click reports it already
            showErrorBox(this, failureText(e.failure()));
        }
        return;
    }
    chosenSize = sizeField->GetText();
    // Outside 枠内 the height could not be edited, so the given value is passed back unchanged.
    chosenBoxHeight = given.side == SizeMode::smFitBox ? parseInteger(boxHeightField->GetText())
                                                        : given.boxHeight;
    accept();
}

}  // namespace kobaru
