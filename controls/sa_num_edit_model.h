// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/num_format.h"

#include <QString>
#include <functional>

namespace kobaru {

// What became of a typed character.
enum class InputOutcome {
    Swallowed,  // read-only field: dropped without a sound
    Refused,    // not allowed here: the field beeps
    Accepted,   // the value took it: the field reports a change
};

// The value, the selection and the undo buffer of the numeric field, with
// every editing rule, and no widget: typing only appends, the selection is
// all or nothing, and each accepted edit first saves the old value for undo.
// The widget reports OnChange after the edits that return true or Accepted.
class SaNumEditModel {
  public:
    // Tells whether a candidate value's image still fits the field.
    using FitsWidthFn = std::function<bool(const QString& value)>;

    SaNumEditModel();

    const NumFormat& Format() const { return format; }
    const QString& GetText() const { return value; }
    const QString& Image() const { return image; }
    QString Body() const;
    QString FormatImage(const QString& candidate) const;

    // The value becomes StripLeadingZeros(ParseValue(text)); undo and the
    // selection are left alone. False when text already is the value.
    bool SetText(const QString& text);

    // Limit changes pass the value through ParseValue again; a negative
    // length is ignored. Each returns whether the setting changed.
    bool SetIntegerLength(int length);
    bool SetDecimalLength(int length);
    bool SetMinus(bool minus);
    bool SetComma(bool comma);
    bool SetDecimalFixed(bool fixed);
    bool SetIntegerFixed(bool fixed);
    bool SetLeftMark(const QString& mark);
    bool SetRightMark(const QString& mark);

    bool ReadOnly() const { return readOnly; }
    void SetReadOnly(bool on) { readOnly = on; }
    // Without a check every candidate fits (no eoORInputStop).
    void SetFitsWidth(FitsWidthFn check) { fitsWidth = std::move(check); }

    bool HasSelection() const { return selLength != 0; }
    int SelStart() const { return selStart; }
    int SelLength() const { return selLength; }
    void SelectAll();
    void ClearSelection();

    bool CanUndo() const { return undoAvailable; }
    const QString& UndoText() const { return undoBuffer; }

    // Saves undo, empties the value and drops the selection.
    void ClearValue();

    InputOutcome InputDigit(QChar digit);
    InputOutcome InputPoint();
    InputOutcome InputMinus();

    // Backspace and Delete: true when the value was edited.
    bool DeleteLast();
    // Appends the text (or replaces the selected value) through ParseValue.
    void Paste(const QString& text);
    // Exchanges value and undo buffer and selects all: false when nothing
    // was ever edited.
    bool Undo();

    // Leaving the field: a lone "-" is emptied unless minusOnly, then the
    // selection is dropped if hideSelection. True when anything changed.
    bool LeaveField(bool minusOnly, bool hideSelection);

  private:
    // Copies the value into the undo buffer; undo is available from then on.
    void SaveUndo();
    void store(const QString& newValue);
    // After a limit change the value passes through ParseValue again.
    bool reparseIf(bool limitChanged);
    InputOutcome accept(const QString& candidate, bool checkWidth);
    bool setFlag(bool& flag, bool on);
    // After a display setting changed the image is made anew.
    bool reformatIf(bool changed);

    NumFormat format;
    QString value;
    QString image;
    QString undoBuffer;
    bool undoAvailable = false;
    bool readOnly = false;
    int selStart = 0;
    int selLength = 0;
    FitsWidthFn fitsWidth;
};

}  // namespace kobaru
