// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;

namespace kobaru {

class TSaNumEdit;
class TSpinButton;

// The size dialog: sets the target size (8 to 3999 pixels) with four pairs
// of arrows that step its thousands, hundreds, tens and ones. It is given
// the size of the window that opens it and, on OK, gives back the new one.
class TSizeForm : public QDialog {
    Q_OBJECT

  public:
    explicit TSizeForm(QWidget* parent = nullptr);

    // Shows the dialog modally, centred over `opener`, with `size` in its
    // field; the size on OK (within 8 to 3999), or none on cancel.
    std::optional<QString> askSize(QWidget* opener, const QString& size);
    // Sets the window the next showing is centred over and the size it
    // starts from (askSize does this itself).
    void prepare(QWidget* opener, const QString& size);
    // The size OK gave at the last showing.
    QString chosenSize;

    QLabel* promptLabel = nullptr;            // the prompt
    QLabel* rangeLabel = nullptr;            // "(8～3999)"
    TSaNumEdit* sizeField = nullptr;    // the size
    TSpinButton* thousandsSpin = nullptr;  // thousands
    TSpinButton* hundredsSpin = nullptr;  // hundreds
    TSpinButton* tensSpin = nullptr;  // tens
    TSpinButton* onesSpin = nullptr;  // ones
    QPushButton* acceptButton = nullptr;      // OK
    QPushButton* rejectButton = nullptr;      // "ｷｬﾝｾﾙ"

    void thousandsUpClick();
    void thousandsDownClick();
    void hundredsUpClick();
    void hundredsDownClick();
    void tensUpClick();
    void tensDownClick();
    void onesUpClick();
    void onesDownClick();
    void sizeFieldExit();
    void confirm();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void beforeShowing();
    QWidget* opener = nullptr;
    QString givenSize = QStringLiteral("3000");
    // Reads the field, writes back `rule` of its value, and keeps the focus
    // in the field.
    void arrowClick(int (*rule)(int));
    // Brings the field within 8 to 3999; throws ConversionError when it
    // holds no integer.
    void boundField();

    bool errorPending = false;  // an error of leaving the field is on its way
};

}  // namespace kobaru
