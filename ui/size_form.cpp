#include "ui/size_form.h"

#include "controls/sa_num_edit.h"
#include "core/conversion_error.h"
#include "core/conversion_settings.h"
#include "core/parse_integer.h"
#include "messages/failure_text.h"
#include "ui/app_fonts.h"
#include "ui/config_form.h"
#include "ui/dialog_frame.h"
#include "ui/dialog_placement.h"
#include "ui/forms.h"
#include "ui/main_form.h"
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

    Label1 = new QLabel(QStringLiteral("変換後の画像サイズを指定してください"), this);
    Label1->setGeometry(8, 8, 216, 12);

    SaNumEdit1 = new TSaNumEdit(this);
    SaNumEdit1->SetIntegerLength(4);
    SaNumEdit1->SetComma(false);
    SaNumEdit1->SetMinus(false);
    SaNumEdit1->SetLeftMargin(0);
    SaNumEdit1->SetRightMargin(0);
    SaNumEdit1->SetText(QStringLiteral("3000"));
    SaNumEdit1->move(8, 29);
    SaNumEdit1->resize(40, SaNumEdit1->height());

    TSpinButton** spins[] = {&SpinButton1, &SpinButton2, &SpinButton3, &SpinButton4};
    for (int i = 0; i < 4; ++i) {
        auto* spin = new TSpinButton(this);
        spin->setGeometry(52 + 16 * i, 27, 15, 22);
        *spins[i] = spin;
    }
    connect(SpinButton1, &TSpinButton::OnUpClick, this, &TSizeForm::SpinButton1UpClick);
    connect(SpinButton1, &TSpinButton::OnDownClick, this, &TSizeForm::SpinButton1DownClick);
    connect(SpinButton2, &TSpinButton::OnUpClick, this, &TSizeForm::SpinButton2UpClick);
    connect(SpinButton2, &TSpinButton::OnDownClick, this, &TSizeForm::SpinButton2DownClick);
    connect(SpinButton3, &TSpinButton::OnUpClick, this, &TSizeForm::SpinButton3UpClick);
    connect(SpinButton3, &TSpinButton::OnDownClick, this, &TSizeForm::SpinButton3DownClick);
    connect(SpinButton4, &TSpinButton::OnUpClick, this, &TSizeForm::SpinButton4UpClick);
    connect(SpinButton4, &TSpinButton::OnDownClick, this, &TSizeForm::SpinButton4DownClick);

    Label2 = new QLabel(QStringLiteral("(8～3999)"), this);
    Label2->setGeometry(120, 32, 70, 12);
    Label2->setFont(msGothic(12, true));
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(red);

    BitBtn1 = okButton(this, QStringLiteral("OK"), {68, 56, 75, 25});
    BitBtn2 = cancelButton(this, this, QStringLiteral("ｷｬﾝｾﾙ"), {149, 56, 75, 25});
    connect(BitBtn1, &QPushButton::clicked, this, &TSizeForm::BitBtn1Click);
    connect(SaNumEdit1, &TSaNumEdit::OnExit, this, &TSizeForm::SaNumEdit1Exit);
    setTabOrder(SaNumEdit1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

QWidget* TSizeForm::opener() const {
    switch (OpenedFrom) {
        case Opener::MainForm:
            return forms().MainForm;
        case Opener::ConfigForm:
            return forms().ConfigForm;
        default:
            return nullptr;
    }
}

TSaNumEdit* TSizeForm::openerSizeField() const {
    switch (OpenedFrom) {
        case Opener::MainForm:
            return forms().MainForm != nullptr ? forms().MainForm->SaNumEdit1 : nullptr;
        case Opener::ConfigForm:
            return forms().ConfigForm != nullptr ? forms().ConfigForm->SaNumEdit1 : nullptr;
        default:
            return nullptr;
    }
}

void TSizeForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TSizeForm::FormShow() {
    if (QWidget* window = opener()) {
        placeCentredOver(this, window, false);
    }
    if (TSaNumEdit* field = openerSizeField()) {
        SaNumEdit1->SetText(field->GetText());
    }
    SaNumEdit1->setFocus();
}

void TSizeForm::arrowClick(int (*rule)(int)) {
    try {
        SaNumEdit1->SetText(QString::number(rule(parseInteger(SaNumEdit1->GetText()))));
    } catch (const ConversionError& e) {
        showErrorBox(this, failureText(e.failure()));
    }
    SaNumEdit1->setFocus();
}

void TSizeForm::SpinButton1UpClick() {
    arrowClick(thousandsUp);
}
void TSizeForm::SpinButton1DownClick() {
    arrowClick(thousandsDown);
}
void TSizeForm::SpinButton2UpClick() {
    arrowClick(hundredsUp);
}
void TSizeForm::SpinButton2DownClick() {
    arrowClick(hundredsDown);
}
void TSizeForm::SpinButton3UpClick() {
    arrowClick(tensUp);
}
void TSizeForm::SpinButton3DownClick() {
    arrowClick(tensDown);
}
void TSizeForm::SpinButton4UpClick() {
    arrowClick(onesUp);
}
void TSizeForm::SpinButton4DownClick() {
    arrowClick(onesDown);
}

void TSizeForm::boundField() {
    if (parseInteger(SaNumEdit1->GetText()) > kMaxSize) {
        SaNumEdit1->SetText(QString::number(kMaxSize));
    }
    if (parseInteger(SaNumEdit1->GetText()) < kMinSize) {
        SaNumEdit1->SetText(QString::number(kMinSize));
    }
}

void TSizeForm::SaNumEdit1Exit() {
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

void TSizeForm::BitBtn1Click() {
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
    if (TSaNumEdit* field = openerSizeField()) {
        field->SetText(SaNumEdit1->GetText());
    }
    accept();
}

}  // namespace kobaru
