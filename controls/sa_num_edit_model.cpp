#include "controls/sa_num_edit_model.h"

#include <algorithm>

namespace kobaru {

namespace {

bool setLength(int& field, int length) {
    if (length < 0 || length == field) {
        return false;
    }
    field = length;
    return true;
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
    if (text == value) {
        return false;
    }
    store(StripLeadingZeros(ParseValue(text, format.limits)));
    return true;
}

bool SaNumEditModel::SetIntegerLength(int length) {
    if (!setLength(format.limits.IntegerLength, length)) {
        return false;
    }
    reparse();
    return true;
}

bool SaNumEditModel::SetDecimalLength(int length) {
    if (!setLength(format.limits.DecimalLength, length)) {
        return false;
    }
    reparse();
    return true;
}

bool SaNumEditModel::SetMinus(bool minus) {
    if (!setFlag(format.limits.Minus, minus)) {
        return false;
    }
    reparse();
    return true;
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
    if (mark == format.LeftMark) {
        return false;
    }
    format.LeftMark = mark;
    store(value);
    return true;
}

bool SaNumEditModel::SetRightMark(const QString& mark) {
    if (mark == format.RightMark) {
        return false;
    }
    format.RightMark = mark;
    store(value);
    return true;
}

void SaNumEditModel::SelectAll() {
    selStart = 0;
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
    if (shorter.endsWith(u'.')) {
        shorter.chop(1);
    }
    SaveUndo();
    store(shorter);
    return true;
}

void SaNumEditModel::Paste(const QString& text) {
    SaveUndo();
    const QString source = HasSelection() ? text : value + text;
    store(StripLeadingZeros(ParseValue(source, format.limits)));
    ClearSelection();
}

bool SaNumEditModel::Undo() {
    if (!undoAvailable) {
        return false;
    }
    std::swap(value, undoBuffer);
    store(value);
    SelectAll();
    return true;
}

bool SaNumEditModel::LeaveField(bool minusOnly, bool hideSelection) {
    bool changed = false;
    if (value == u"-" && !minusOnly) {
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

void SaNumEditModel::reparse() {
    store(ParseValue(value, format.limits));
}

InputOutcome SaNumEditModel::accept(const QString& candidate, bool checkWidth) {
    if (checkWidth && fitsWidth && !fitsWidth(candidate)) {
        return InputOutcome::Refused;
    }
    SaveUndo();
    store(candidate);
    return InputOutcome::Accepted;
}

bool SaNumEditModel::setFlag(bool& flag, bool on) {
    if (flag == on) {
        return false;
    }
    flag = on;
    store(value);
    return true;
}

}  // namespace kobaru
