// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/sa_num_edit_model.h"

#include "controls/assign_changed.h"

#include <algorithm>

namespace kobaru {

namespace {

// Keeps a number as plain text together with its formatted image, and applies the editing rules to
// both. The typing methods build a candidate and pass it to accept, which may refuse it for width,
// then saves undo and stores it. Changes to the value end in store, which rebuilds the image so
// that the two agree. Setters that alter a limit parse the value again, while display setters only
// rebuild the image; neither touches the undo buffer.
bool setLength(int& field, int length) {
    return length >= 0 && assignChanged(field, length);
}

}  // namespace

SaNumEditModel::SaNumEditModel() = default;

QString SaNumEditModel::Body() const {
    return FormatBody(value, format);
}

QString SaNumEditModel::FormatImage(const QString& candidate) const {
    return kobaru::FormatImage(candidate, format);
}

bool SaNumEditModel::SetText(const QString& text) {
    // The comparison is with the raw text, before parsing, so a text that parses to the present
    // value still returns true.
    if (text == value) {
        return false;
    }
    store(StripLeadingZeros(ParseValue(text, format.limits)));
    return true;
}

bool SaNumEditModel::SetIntegerLength(int length) {
    return reparseIf(setLength(format.limits.IntegerLength, length));
}

bool SaNumEditModel::SetDecimalLength(int length) {
    return reparseIf(setLength(format.limits.DecimalLength, length));
}

bool SaNumEditModel::SetMinus(bool minus) {
    // setFlag has already rebuilt the image from the old value; reparseIf then parses that value
    // under the new limit and stores the result.
    return reparseIf(setFlag(format.limits.Minus, minus));
}

bool SaNumEditModel::SetComma(bool comma) {
    return setFlag(format.Comma, comma);
}

bool SaNumEditModel::SetDecimalFixed(bool fixed) {
    return setFlag(format.DecimalFixed, fixed);
}

bool SaNumEditModel::SetIntegerFixed(bool fixed) {
    return setFlag(format.IntegerFixed, fixed);
}

bool SaNumEditModel::SetLeftMark(const QString& mark) {
    return reformatIf(assignChanged(format.LeftMark, mark));
}

bool SaNumEditModel::SetRightMark(const QString& mark) {
    return reformatIf(assignChanged(format.RightMark, mark));
}

void SaNumEditModel::SelectAll() {
    selStart = 0;
    // The length counts characters of the image, not of the value, so an empty image leaves
    // nothing selected.
    selLength = static_cast<int>(image.size());
}

void SaNumEditModel::ClearSelection() {
    selStart = 0;
    selLength = 0;
}

void SaNumEditModel::ClearValue() {
    SaveUndo();
    store(QString());
    ClearSelection();
}

InputOutcome SaNumEditModel::InputDigit(QChar digit) {
    if (readOnly) {
        return InputOutcome::Swallowed;
    }
    if (HasSelection()) {
        ClearValue();
    }
    const ValueParts parts = SplitValue(value);
    // Before a point is typed a digit counts against IntegerLength, afterwards against
    // DecimalLength: with limits 3 and 2, "123" takes no further digit, but "123." takes two more.
    const bool room = parts.point.isEmpty() ? parts.integer.size() < format.limits.IntegerLength
                                            : parts.decimals.size() < format.limits.DecimalLength;
    if (!room) {
        return InputOutcome::Refused;
    }
    return accept(StripLeadingZeros(value + digit), true);
}

InputOutcome SaNumEditModel::InputPoint() {
    if (readOnly) {
        return InputOutcome::Swallowed;
    }
    if (HasSelection()) {
        ClearValue();
    }
    if (format.limits.DecimalLength == 0 || value.contains(u'.')) {
        return InputOutcome::Refused;
    }
    return accept(StripLeadingZeros(value + u'.'), true);
}

InputOutcome SaNumEditModel::InputMinus() {
    if (readOnly) {
        return InputOutcome::Swallowed;
    }
    if (HasSelection()) {
        ClearValue();
    }
    if (!format.limits.Minus) {
        return InputOutcome::Refused;
    }
    if (value.startsWith(u'-')) {
        // Typing minus again removes the sign, so "-12" becomes "12". The shorter value skips the
        // width check.
        return accept(value.mid(1), false);
    }
    return accept(QStringLiteral("-") + value, true);
}

bool SaNumEditModel::DeleteLast() {
    if (readOnly || value.isEmpty()) {
        return false;
    }
    if (HasSelection()) {
        ClearValue();
        return true;
    }
    QString shorter = value.chopped(1);
    // A point is not left at the end: deleting from "12.5" gives "12." and then "12", while
    // "12.34" becomes "12.3".
    if (shorter.endsWith(u'.')) {
        shorter.chop(1);
    }
    SaveUndo();
    store(shorter);
    return true;
}

void SaNumEditModel::Paste(const QString& text) {
    SaveUndo();
    // The joined text is parsed as a whole, so pasting "34" after "12" parses "1234" and the
    // limits apply to the result.
    const QString source = HasSelection() ? text : value + text;
    store(StripLeadingZeros(ParseValue(source, format.limits)));
    ClearSelection();
}

bool SaNumEditModel::Undo() {
    if (!undoAvailable) {
        return false;
    }
    std::swap(value, undoBuffer);
    // The swap leaves the image stale, so it is rebuilt before SelectAll measures it. As the
    // buffer now holds the value just replaced, a second Undo brings that back.
    store(value);
    SelectAll();
    return true;
}

bool SaNumEditModel::LeaveField(bool minusOnly, bool hideSelection) {
    bool changed = false;
    if (value == u"-" && !minusOnly) {
        // This bypasses SaveUndo, so the undo buffer keeps what it held before the field was left.
        store(QString());
        changed = true;
    }
    if (hideSelection && HasSelection()) {
        ClearSelection();
        changed = true;
    }
    return changed;
}

void SaNumEditModel::SaveUndo() {
    undoBuffer = value;
    undoAvailable = true;
}

void SaNumEditModel::store(const QString& newValue) {
    value = newValue;
    image = kobaru::FormatImage(value, format);
}

bool SaNumEditModel::reparseIf(bool limitChanged) {
    if (limitChanged) {
        store(ParseValue(value, format.limits));
    }
    return limitChanged;
}

InputOutcome SaNumEditModel::accept(const QString& candidate, bool checkWidth) {
    // An unset fitsWidth must be tested first, because calling an empty std::function throws.
    // Refusing here comes before SaveUndo, so neither the value nor the undo buffer changes.
    if (checkWidth && fitsWidth && !fitsWidth(candidate)) {
        return InputOutcome::Refused;
    }
    SaveUndo();
    store(candidate);
    return InputOutcome::Accepted;
}

bool SaNumEditModel::setFlag(bool& flag, bool on) {
    return reformatIf(assignChanged(flag, on));
}

bool SaNumEditModel::reformatIf(bool changed) {
    if (changed) {
        store(value);
    }
    return changed;
}

}  // namespace kobaru
