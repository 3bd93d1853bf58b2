// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_settings.h"

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

class QLabel;
class QPoint;
class QPushButton;

namespace kobaru {

class TSaNumEdit;
class TSpinButton;

// A size field as the windows show one: four digits without comma or sign,
// no margins, at `place` and `width` pixels wide.
TSaNumEdit* makeSizeField(QWidget* parent, QPoint place, int width);

// What the size dialog sets: the size (its text) under a side, and under
// "枠内" the box's height as well.
struct SizeChoice {
    QString sizeText;
    SizeMode side = SizeMode::smLongSide;
    int boxHeight = ConversionSettings().BoxHeight;
};

// The size dialog: sets the target size (8 to 3999 pixels, or 1 to 100
// percent under "倍率") with four pairs of arrows that step its thousands,
// hundreds, tens and ones; under "枠内" a second row sets the box's height.
// It is given the size of the window that opens it and, on OK, gives back
// the new one.
class TSizeForm : public QDialog {
    Q_OBJECT

  public:
    explicit TSizeForm(QWidget* parent = nullptr);

    // Shows the dialog modally, centred over `opener`, with `size` in its
    // field; the size on OK (within 8 to 3999), or none on cancel.
    std::optional<QString> askSize(QWidget* opener, const QString& size);
    // The same under any side: the size (and the box) on OK, or none.
    std::optional<SizeChoice> askSize(QWidget* opener, const SizeChoice& size);
    // Sets the window the next showing is centred over and the size it
    // starts from (askSize does this itself).
    void prepare(QWidget* opener, const QString& size);
    void prepare(QWidget* opener, const SizeChoice& size);
    // The size OK gave at the last showing.
    QString chosenSize;
    int chosenBoxHeight = 0;

    QLabel* promptLabel = nullptr;            // the prompt
    QLabel* rangeLabel = nullptr;            // "(8～3999)"
    TSaNumEdit* sizeField = nullptr;    // the size
    TSpinButton* thousandsSpin = nullptr;  // thousands
    TSpinButton* hundredsSpin = nullptr;  // hundreds
    TSpinButton* tensSpin = nullptr;  // tens
    TSpinButton* onesSpin = nullptr;  // ones
    QLabel* widthLabel = nullptr;              // "幅:", under 枠内 only
    QLabel* heightLabel = nullptr;             // "高さ:", under 枠内 only
    TSaNumEdit* boxHeightField = nullptr;      // the box's height, under 枠内 only
    std::array<TSpinButton*, 4> boxHeightSpins{};  // its thousands, hundreds, tens, ones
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
    // Lays the dialog out for the side: one row, or the box's two rows.
    void layOut(bool box);
    QWidget* opener = nullptr;
    SizeChoice given{QStringLiteral("3000")};
    // Reads `field`, writes back its value stepped by `step` (down when
    // negative) within the side's range, and keeps the focus in the field.
    void arrowClick(TSaNumEdit* field, int step);
    // Brings the fields within the side's range; throws ConversionError when
    // one holds no integer.
    void boundField();

    bool errorPending = false;  // an error of leaving the field is on its way
};

}  // namespace kobaru
