// SPDX-License-Identifier: GPL-3.0-or-later
// Construction, properties, commands and geometry of the numeric field.
// Keyboard, mouse and focus are in sa_num_edit_input.cpp, painting in
// sa_num_edit_paint.cpp.
#include "controls/sa_num_edit.h"

#include "controls/assign_changed.h"
#include "controls/edit_caret.h"
#include "controls/sa_num_edit_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>

namespace kobaru {

namespace {

// Joins a model that holds the value and its format to the widget that shows it. Setters of layout
// and format pass a real change on to layoutChanged() or formatChangedIf(), and edits go through
// valueEdited(), which keeps repaint, caret, accessibility and OnChange in one order. Positions
// are computed afresh from the model, font, margins and widget size whenever contentLayout() is
// asked. Line height and caret width are stored instead, so measureFont() has to run before a
// height or a caret is made from them.
constexpr int kDefaultWidth = 121;
constexpr int kDefaultHeight = 20;

}  // namespace

TSaNumEdit::TSaNumEdit(QWidget* parent) : QWidget(parent), caret(new EditCaret(this)) {
    InstallSaNumEditAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt no longer clears the background before a paint event, so the painting has to cover the
    // whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // With eoORInputStop a value passes only if it fits the field; without it every value passes.
    // The test reads the options, font and margins when it is called, so later changes to them
    // count.
    model.SetFitsWidth(
        [this](const QString& value) { return !(options & eoORInputStop) || FitsWidth(value); });
    buildMenu();
    // Focus changes are watched for the whole application. Naming this field as the context ends
    // the connection when the field is destroyed.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { followFocusChange(now); });
    resize(kDefaultWidth, kDefaultHeight);
    constructing = false;
    // AdjustHeight() uses the line height, so the font is measured first.
    measureFont();
    AdjustHeight();
}

TSaNumEdit::~TSaNumEdit() = default;

// --- value -------------------------------------------------------------

QString TSaNumEdit::GetText() const {
    return model.GetText();
}

void TSaNumEdit::SetText(const QString& text) {
    // A value set by the program refreshes the display but does not fire OnChange.
    if (model.SetText(text)) {
        valueEdited(false);
    }
}

// --- properties ----------------------------------------------------------

void TSaNumEdit::SetAlignment(TAlignment value) {
    if (assignChanged(alignment, value)) {
        layoutChanged(false, false);
    }
}

void TSaNumEdit::SetVertAlignment(TVertAlignment value) {
    if (assignChanged(vertAlignment, value)) {
        layoutChanged(false, false);
    }
}

void TSaNumEdit::SetAutoSelect(bool on) {
    if (assignChanged(autoSelect, on)) {
        update();
    }
}

void TSaNumEdit::SetAutoSize(bool on) {
    if (assignChanged(autoSize, on)) {
        // With AutoSize the height follows the font, so a layout may not stretch it; without it
        // the layout may.
        setSizePolicy(QSizePolicy::Preferred, on ? QSizePolicy::Fixed : QSizePolicy::Preferred);
        layoutChanged(true, true);
    }
}

void TSaNumEdit::SetBorderStyle(TBorderStyle value) {
    if (assignChanged(borderStyle, value)) {
        layoutChanged(true, true);
    }
}

void TSaNumEdit::SetCtl3D(bool on) {
    if (assignChanged(ctl3D, on)) {
        layoutChanged(true, true);
    }
}

// Shared by the four margins. A negative size is ignored, and `height` tells whether the margin
// counts towards the height or the width.
void TSaNumEdit::setMargin(int& field, int pixels, bool height) {
    if (pixels >= 0 && assignChanged(field, pixels)) {
        layoutChanged(height, !height);
    }
}

void TSaNumEdit::SetTopMargin(int pixels) {
    setMargin(topMargin, pixels, true);
}

void TSaNumEdit::SetBottomMargin(int pixels) {
    setMargin(bottomMargin, pixels, true);
}

void TSaNumEdit::SetLeftMargin(int pixels) {
    setMargin(leftMargin, pixels, false);
}

void TSaNumEdit::SetRightMargin(int pixels) {
    setMargin(rightMargin, pixels, false);
}

void TSaNumEdit::SetColor(const QColor& value) {
    if (assignChanged(color, value)) {
        update();
    }
}

void TSaNumEdit::SetDisabledColor(const QColor& value) {
    if (assignChanged(disabledColor, value)) {
        update();
    }
}

void TSaNumEdit::SetComma(bool on) {
    formatChangedIf(model.SetComma(on));
}

void TSaNumEdit::SetDecimalFixed(bool on) {
    formatChangedIf(model.SetDecimalFixed(on));
}

void TSaNumEdit::SetDecimalLength(int length) {
    formatChangedIf(model.SetDecimalLength(length));
}

void TSaNumEdit::SetIntegerFixed(bool on) {
    formatChangedIf(model.SetIntegerFixed(on));
}

void TSaNumEdit::SetIntegerLength(int length) {
    formatChangedIf(model.SetIntegerLength(length));
}

void TSaNumEdit::SetMinus(bool on) {
    formatChangedIf(model.SetMinus(on));
}

void TSaNumEdit::SetLeftMark(const QString& mark) {
    formatChangedIf(model.SetLeftMark(mark));
}

void TSaNumEdit::SetRightMark(const QString& mark) {
    formatChangedIf(model.SetRightMark(mark));
}

void TSaNumEdit::SetOptions(TSaNumEditOptions value) {
    // eoAutoWidthSize changes what sizeHint() answers, so layouts have to ask again.
    if (assignChanged(options, value)) {
        updateGeometry();
    }
}

void TSaNumEdit::SetReadOnly(bool on) {
    model.SetReadOnly(on);
}

bool TSaNumEdit::TabStop() const {
    return (focusPolicy() & Qt::TabFocus) != 0;
}

void TSaNumEdit::SetTabStop(bool on) {
    // Without the tab stop a click still gives the field the focus.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void TSaNumEdit::SetPopupMenu(QMenu* menu) {
    popupMenu = menu;
}

// --- commands --------------------------------------------------------------

void TSaNumEdit::SelectAll() {
    model.SelectAll();
    update();
}

void TSaNumEdit::ClearSelection() {
    model.ClearSelection();
    update();
}

void TSaNumEdit::ClearValue() {
    model.ClearValue();
    // Clearing by command is silent, while CutToClipboard() makes the same model call and does
    // fire OnChange.
    valueEdited(false);
}

void TSaNumEdit::CopyToClipboard() {
    // The selection only decides whether anything is copied; the text is the whole of Image() or
    // GetText().
    if (model.HasSelection()) {
        QApplication::clipboard()->setText(imageCopy ? model.Image() : model.GetText());
    }
}

void TSaNumEdit::CutToClipboard() {
    if (model.HasSelection()) {
        // The copy must come first, as it needs the value that ClearValue() removes.
        CopyToClipboard();
        model.ClearValue();
        valueEdited(true);
    }
}

void TSaNumEdit::PasteFromClipboard() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The clipboard can hand back no data at all, or data without text, such as an image; both
    // leave the value alone.
    if (data != nullptr && data->hasText()) {
        model.Paste(data->text());
        valueEdited(true);
    }
}

void TSaNumEdit::Undo() {
    if (model.Undo()) {
        valueEdited(true);
    }
}

void TSaNumEdit::DeleteLast() {
    if (model.DeleteLast()) {
        valueEdited(true);
    }
}

// Turns the outcome of an input into its effects: accepted input fires OnChange, refused input may
// beep and refreshes the display without OnChange, and swallowed input has no effect here.
void TSaNumEdit::afterInput(InputOutcome outcome) {
    switch (outcome) {
        case InputOutcome::Accepted:
            valueEdited(true);
            break;
        case InputOutcome::Refused:
            if (errorBeep) {
                Beep();
            }
            // typing over a selection has emptied the field even so
            valueEdited(false);
            break;
        case InputOutcome::Swallowed:
            break;
    }
}

void TSaNumEdit::valueEdited(bool fireChange) {
    update();
    UpdateCaret();
    NotifySaNumEditValueChanged(this);
    if (fireChange) {
        // Comes last, so a receiver finds the caret already moved and may set the value again from
        // its handler.
        emit OnChange();
    }
}

void TSaNumEdit::formatChangedIf(bool changed) {
    if (!changed) {
        return;
    }
    // Digit counts, commas and marks all enter the widest text, so the size hint may have changed.
    AdjustWidth();
    update();
    UpdateCaret();
    NotifySaNumEditValueChanged(this);
}

// The size is settled before the caret, because CaretPoint() is worked out from the current client
// area.
void TSaNumEdit::layoutChanged(bool height, bool width) {
    if (height) {
        AdjustHeight();
    }
    if (width) {
        AdjustWidth();
    }
    update();
    UpdateCaret();
}

void TSaNumEdit::Beep() {
    QApplication::beep();
}

// --- caret and size ----------------------------------------------------------

bool TSaNumEdit::CaretExists() const {
    return caret->exists();
}

void TSaNumEdit::CreateEditCaret() {
    // The caret keeps the size it is created with, so after a font change it has to be created
    // again, once measureFont() has run.
    caret->create(QSize(caretWidth, lineHeight));
    UpdateCaret();
}

void TSaNumEdit::UpdateCaret() {
    // Makes the call harmless without focus or caret, so setters need not check first.
    if (!hasFocus() || !caret->exists()) {
        return;
    }
    // CaretPoint() counts from the client area and the caret from the widget, so the frame is
    // added: inside a 2-pixel frame, 5,3 becomes 7,5.
    caret->moveTo(CaretPoint() + ClientRect().topLeft());
    // An input method can place its window by the cursor rectangle, so it has to hear of each
    // move.
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImFont);
}

void TSaNumEdit::DestroyEditCaret() {
    caret->destroy();
}

void TSaNumEdit::AdjustHeight() {
    if (autoSize) {
        // A line height of 15, margins of 1 and a 2-pixel frame give 15 + 1 + 1 + 4 = 21.
        const int height = lineHeight + topMargin + bottomMargin + 2 * frameWidth();
        resize(width(), height);
    }
    updateGeometry();
}

void TSaNumEdit::AdjustWidth() {
    // The width stays as placed; a layout learns the width of the widest
    // value from sizeHint() with eoAutoWidthSize.
    updateGeometry();
}

void TSaNumEdit::measureFont() {
    const QFontMetrics metrics(font());
    lineHeight = metrics.size(Qt::TextSingleLine, QStringLiteral("M")).height();
    caretWidth = font().bold() ? 2 : 1;
}

QSize TSaNumEdit::sizeHint() const {
    const int frame = 2 * frameWidth();
    int width = kDefaultWidth;
    // Both settings are needed for the hint to follow the format; otherwise the default width
    // stands, whatever the margins and marks.
    if ((options & eoAutoWidthSize) && autoSize) {
        width = TextWidthOf(WidestTemplate()) + TextWidthOf(LeftMark()) + TextWidthOf(RightMark()) +
                leftMargin + rightMargin + 2 + frame;
    }
    const int height = autoSize ? lineHeight + topMargin + bottomMargin + frame : kDefaultHeight;
    return {width, height};
}

QSize TSaNumEdit::minimumSizeHint() const {
    // The minimum width covers only frame and margins, so a layout may shrink the field until no
    // digit has room.
    return {2 * frameWidth() + leftMargin + rightMargin, sizeHint().height()};
}

// --- geometry ----------------------------------------------------------------

int TSaNumEdit::frameWidth() const {
    if (borderStyle == bsNone) {
        return 0;
    }
    return ctl3D ? 2 : 1;
}

QRect TSaNumEdit::ClientRect() const {
    const int frame = frameWidth();
    return rect().adjusted(frame, frame, -frame, -frame);
}

int TSaNumEdit::TextWidthOf(const QString& text) const {
    // An empty text takes no width, not even the extra pixel, so absent marks claim no room.
    return text.isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(text) + 1;
}

int TSaNumEdit::AvailableWidth() const {
    // The border is taken off the client width once more: the check keeps a
    // little room rather than let a digit touch the edge.
    const int border = (borderStyle == bsSingle && ctl3D) ? 2 : 1;
    // A field 121 wide with the 2-pixel 3D frame has a client width of 117; margins of 1 then
    // leave 117 - 1 - 1 - 4 = 111.
    return ClientRect().width() - leftMargin - rightMargin - 2 * border;
}

int TSaNumEdit::ImageWidth(const QString& value) const {
    return TextWidthOf(model.FormatImage(value));
}

bool TSaNumEdit::FitsWidth(const QString& value) const {
    return AvailableWidth() >= ImageWidth(value);
}

int TSaNumEdit::TypedWidth() const {
    return TextWidthOf(TypedText(model.GetText(), model.Format()));
}

QString TSaNumEdit::BoxTemplate() const {
    // The namespace is needed: inside the class the bare name finds the member, not the free
    // function.
    return kobaru::BoxTemplate(model.GetText(), model.Format());
}

QString TSaNumEdit::WidestTemplate() const {
    return kobaru::WidestTemplate(model.Format());
}

int TSaNumEdit::BoxWidth() const {
    return TextWidthOf(BoxTemplate());
}

NumEditMetrics TSaNumEdit::metrics() const {
    const QRect client = ClientRect();
    NumEditMetrics m;
    m.clientWidth = client.width();
    m.clientHeight = client.height();
    m.margins = QMargins(leftMargin, topMargin, rightMargin, bottomMargin);
    m.lineHeight = lineHeight;
    const QString body = model.Body();
    // An empty value shows no marks, so their widths are filled in only when there is a body.
    if (!body.isEmpty()) {
        m.leftMark = TextWidthOf(LeftMark());
        m.rightMark = TextWidthOf(RightMark());
    }
    m.box = BoxWidth();
    m.body = TextWidthOf(body);
    m.typed = TypedWidth();
    m.alignment = alignment;
    m.vertAlignment = vertAlignment;
    return m;
}

NumEditGeometry TSaNumEdit::contentLayout() const {
    return LayoutNumEdit(metrics());
}

QRect TSaNumEdit::BodyRect() const {
    return contentLayout().body;
}

QPoint TSaNumEdit::CaretPoint() const {
    return contentLayout().caret;
}

QPoint TSaNumEdit::toClient(QPointF widgetPos) const {
    // The reverse of the shift in UpdateCaret(): inside a 2-pixel frame, a click at 7,5 becomes
    // 5,3 and can be compared with BodyRect().
    return widgetPos.toPoint() - ClientRect().topLeft();
}

}  // namespace kobaru
