// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard, input method, mouse, focus and context menu of the numeric field.
#include "controls/sa_num_edit.h"
#include "controls/window_buttons.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QHideEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

namespace kobaru {

namespace {

// Character codes of the keys the field handles as keys; their characters
// arrive as well and are dropped without a sound.
constexpr char16_t kCtrlA = 1;
// Ctrl with a letter gives the letter's place in the alphabet, so C is 3, V is 22 and X is 24.
constexpr char16_t kCtrlC = 3;
constexpr char16_t kBackspace = 8;
constexpr char16_t kCtrlV = 22;
constexpr char16_t kCtrlX = 24;
constexpr char16_t kEnter = 13;
// KeyPress has no case for this code or for Escape, so in an editable field both end in the
// refusal beep.
constexpr char16_t kCtrlEnter = 10;
constexpr char16_t kEscape = 27;

// The values are positions in the caption list of buildMenu; 1 and 6 are missing because
// separators stand there. Reordering the captions means renumbering these.
enum MenuTag { kUndo = 0, kCut = 2, kCopy = 3, kPaste = 4, kDelete = 5, kSelectAll = 7 };

// Drops the keypad flag, so that keys from the numeric keypad still compare equal to
// Qt::NoModifier in the exact tests below.
Qt::KeyboardModifiers exactModifiers(const QKeyEvent* event) {
    return event->modifiers() & ~Qt::KeypadModifier;
}

// Apart from Backspace, typedChars returns no control code for these keys, so the shortcut test
// has to name them to claim them.
bool isEditingKey(int key) {
    switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

bool clipboardHasText() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

}  // namespace

bool TSaNumEdit::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::ShortcutOverride: {
            // Keys the field uses must not trigger the window's shortcuts.
            auto* key = static_cast<QKeyEvent*>(e);
            const Qt::KeyboardModifiers mods = exactModifiers(key);
            // The modifiers must match exactly: Ctrl+C is claimed here, while Ctrl+Shift+C stays
            // available as a window shortcut.
            const bool clipboardKey = mods == Qt::ControlModifier &&
                                      (key->key() == Qt::Key_A || key->key() == Qt::Key_C ||
                                       key->key() == Qt::Key_V || key->key() == Qt::Key_X);
            // Enter and Esc stay with the window unless the field moves the
            // focus on Enter.
            const bool windowKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                                   key->key() == Qt::Key_Escape;
            // A printable character counts whether or not it is a digit, because typedChars does
            // not judge it; KeyPress does that later.
            const bool plainKey = (mods == Qt::NoModifier || mods == Qt::ShiftModifier) &&
                                  (!windowKey || enterFocusMove) &&
                                  (isEditingKey(key->key()) || !typedChars(key).isEmpty());
            if (clipboardKey || plainKey) {
                // Accepting the override makes Qt deliver the stroke as an ordinary key press
                // instead of matching it against shortcuts.
                e->accept();
                return true;
            }
            break;
        }
        case QEvent::ParentChange:
            if (parentWidget() != nullptr) {
                // A new parent can hand down another font, so the font is measured before height
                // and width are adjusted.
                measureFont();
                AdjustHeight();
                AdjustWidth();
                color = QColor();  // the system's window colour
                update();
            }
            break;
        default:
            break;
    }
    return QWidget::event(e);
}

// --- keyboard ------------------------------------------------------------------

void TSaNumEdit::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const Qt::KeyboardModifiers mods = exactModifiers(e);
    emit OnKeyDown(key, mods);
    // KeyDown has the first say. Only a stroke it leaves alone can go on to the window or become
    // characters, so a handled Backspace does not also reach KeyPress.
    if (KeyDown(key, mods)) {
        e->accept();
        return;
    }
    // Without EnterFocusMove, Enter and Esc belong to the window's default
    // and cancel buttons when it has them (a dialog always takes Esc).
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if ((enter || key == Qt::Key_Escape) && !enterFocusMove && windowTakesKey(key)) {
        e->ignore();
        return;
    }
    const QString chars = typedChars(e);
    // Alt combinations, function keys and Delete in a read-only field end here; ignoring the event
    // passes it on to the parent.
    if (chars.isEmpty()) {
        e->ignore();
        return;
    }
    typeChars(chars);
    e->accept();
}

void TSaNumEdit::keyReleaseEvent(QKeyEvent* e) {
    // An auto-repeating key is released once, when the user lets it go.
    if (!e->isAutoRepeat()) {
        emit OnKeyUp(e->key(), exactModifiers(e));
    }
    QWidget::keyReleaseEvent(e);
}

// The characters a key stroke types, as the platform's character messages
// would give them: Ctrl with a letter types its control code, Alt types
// nothing, Delete and the arrows type nothing.
QString TSaNumEdit::typedChars(const QKeyEvent* e) const {
    const Qt::KeyboardModifiers mods = exactModifiers(e);
    if (mods & (Qt::AltModifier | Qt::MetaModifier)) {
        return {};
    }
    const int key = e->key();
    const bool ctrl = (mods & Qt::ControlModifier) != 0;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QString(QChar(ctrl ? kCtrlEnter : kEnter));
        case Qt::Key_Escape:
            return QString(QChar(kEscape));
        case Qt::Key_Backspace:
            return QString(QChar(kBackspace));
        case Qt::Key_Delete:
            return {};
        default:
            break;
    }
    if (ctrl) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            // For example, V lies 21 places after A, so Ctrl+V gives 21 + 1 = 22, which is kCtrlV.
            return QString(QChar(static_cast<char16_t>(key - Qt::Key_A + 1)));
        }
        return {};
    }
    QString chars;
    for (const QChar c : e->text()) {
        // Keeps control characters in the event's text, such as Tab (9), from being typed.
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F) {
            chars += c;
        }
    }
    return chars;
}

void TSaNumEdit::typeChars(const QString& chars) {
    for (qsizetype i = 0; i < chars.size(); ++i) {
        KeyPress(chars[i]);
        // A character beyond the 16-bit range takes two QChars. Only the first half goes to
        // KeyPress, so the pair causes one OnKeyPress and at most one beep.
        if (chars[i].isHighSurrogate() && i + 1 < chars.size()) {
            ++i;  // one character, one answer
        }
    }
}

// Returns true when the stroke is used up; false lets keyPressEvent go on to its characters.
// Selecting and copying come before the read-only check and so work in a read-only field, while
// paste, cut and delete come after it.
bool TSaNumEdit::KeyDown(int key, Qt::KeyboardModifiers shift) {
    const bool none = shift == Qt::NoModifier;
    const bool ctrl = shift == Qt::ControlModifier;
    // There is no partial selection to extend, so Shift with either arrow selects the whole field.
    if (shift == Qt::ShiftModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        SelectAll();
        return true;
    }
    if (ctrl && key == Qt::Key_A) {
        SelectAll();
        return true;
    }
    if (ctrl && key == Qt::Key_C) {
        CopyToClipboard();
        return true;
    }
    if (none && (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End ||
                 key == Qt::Key_Home || key == Qt::Key_Left || key == Qt::Key_Right)) {
        ClearSelection();
        return true;
    }
    if (none && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        ClearSelection();
        const bool up = key == Qt::Key_Up;
        // ArrowFocusMove is the main switch, and the option for each direction must be set as
        // well.
        if (arrowFocusMove && (options & (up ? eoArrowUp : eoArrowDown))) {
            // Up passes false and goes to the previous widget; Down passes true and goes to the
            // next.
            postFocusMove(!up);
        }
        // The key counts as handled even when no focus move was asked for, so a parent does not
        // see it.
        return true;
    }
    // Ctrl+V in a read-only field leaves here, is typed as code 22, and ends in KeyPress after
    // OnKeyPress has been emitted.
    if (ReadOnly()) {
        return false;
    }
    if (ctrl && key == Qt::Key_V) {
        PasteFromClipboard();
        return true;
    }
    if (ctrl && key == Qt::Key_X) {
        CutToClipboard();
        return true;
    }
    // Shift+Backspace fails this exact test; its code 8 then reaches KeyPress, which drops it
    // silently, so nothing is deleted.
    if (none && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        DeleteLast();
        return true;
    }
    return false;
}

// OnKeyPress is emitted first, with the character as it arrived: listeners hear of it in a
// read-only field too, and before it is narrowed. A read-only field then refuses without a beep.
void TSaNumEdit::KeyPress(QChar key) {
    emit OnKeyPress(key);
    if (ReadOnly()) {
        return;
    }
    const char16_t code = NarrowNumberChar(key).unicode();
    if (code >= u'0' && code <= u'9') {
        // The model decides whether the digit fits; afterInput receives its answer.
        afterInput(model.InputDigit(QChar(code)));
        return;
    }
    switch (code) {
        case u'.':
            afterInput(model.InputPoint());
            return;
        case u'-':
            afterInput(model.InputMinus());
            return;
        case kCtrlA:
        case kCtrlC:
        case kBackspace:
        case kCtrlV:
        case kCtrlX:
            return;
        // Without EnterFocusMove the key falls through to the beep, unless keyPressEvent has
        // already left it to the window.
        case kEnter:
            if (enterFocusMove) {
                postFocusMove(true);
                return;
            }
            break;
        default:
            break;
    }
    if (errorBeep) {
        Beep();
    }
}

void TSaNumEdit::inputMethodEvent(QInputMethodEvent* e) {
    // A composed string arrives as typed characters, full-width digits and
    // signs narrowed (KeyPress does that for every character).
    typeChars(e->commitString());
    e->accept();
}

QVariant TSaNumEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle:
            // CaretPoint counts from inside the border, whereas Qt expects widget coordinates, so
            // the client area's corner is added.
            return QRect(CaretPoint() + ClientRect().topLeft(), QSize(caretWidth, lineHeight));
        case Qt::ImFont:
            return font();
        case Qt::ImHints:
            return static_cast<int>(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);
        case Qt::ImSurroundingText:
            return model.GetText();
        // Input is only appended, so cursor and anchor both stand after the last character: for
        // -12.5 the answer is 5. No selection is reported.
        case Qt::ImCursorPosition:
        case Qt::ImAnchorPosition:
            return static_cast<int>(model.GetText().size());
        default:
            return QWidget::inputMethodQuery(query);
    }
}

// Whether the window presses a button on Enter or Esc.
bool TSaNumEdit::windowTakesKey(int key) const {
    const auto* dialog = qobject_cast<const QDialog*>(window());
    if (dialog == nullptr) {
        return buttonForKey(window(), key) != nullptr;
    }
    if (key == Qt::Key_Escape) {
        return true;
    }
    const auto buttons = dialog->findChildren<QPushButton*>();
    return std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* button) {
        // A hidden default button does not count; Enter is then treated as a typed character.
        return button->isDefault() && button->isVisible();
    });
}

// The field is also the context object of the posted call, so Qt discards the move if the field is
// destroyed first. A field without a parent does not move the focus.
void TSaNumEdit::postFocusMove(bool next) {
    if (parentWidget() == nullptr) {
        return;
    }
    // Posted, so that the key that asked for it is finished first.
    QMetaObject::invokeMethod(
        this, [this, next] { focusNextPrevChild(next); }, Qt::QueuedConnection);
}

// --- mouse ---------------------------------------------------------------------

void TSaNumEdit::mousePressEvent(QMouseEvent* e) {
    // A press of another button resets the flag, so a left release after it emits no OnClick.
    clicked = e->button() == Qt::LeftButton;
    MouseDown(e->button(), e->modifiers(), toClient(e->position()));
}

void TSaNumEdit::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) {
    if (button == Qt::LeftButton) {
        // The platform has given the focus already (OnEnter, AutoSelect);
        // a click then leaves nothing selected.
        if (!hasFocus() && focusPolicy() != Qt::NoFocus) {
            setFocus(Qt::MouseFocusReason);
        }
        // Runs after the focus change, since entering may have selected everything through
        // AutoSelect.
        ClearSelection();
    }
    emit OnMouseDown(button, shift, pos);
}

void TSaNumEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press has been reported (and has cleared the selection)
    // before the double click arrives, so the selection made here stays.
    if (e->button() == Qt::LeftButton) {
        // Keeps the release that ends the double click from emitting another OnClick.
        clicked = false;
        DblClick();
    }
}

void TSaNumEdit::DblClick() {
    SelectAll();
    emit OnDblClick();
}

void TSaNumEdit::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = toClient(e->position());
    // Only x is tested, so dragging above or below the number selects too. Both ends count: a body
    // at x 10 with width 40 covers 10 to 50.
    if ((e->buttons() & Qt::LeftButton) && pos.x() >= paintedBody.x() &&
        pos.x() <= paintedBody.x() + paintedBody.width()) {
        SelectAll();
    }
    emit OnMouseMove(e->modifiers(), pos);
}

void TSaNumEdit::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = toClient(e->position());
    if (clicked && e->button() == Qt::LeftButton) {
        clicked = false;
        // A release outside the field is no click, though OnMouseUp still follows. rect() is in
        // widget coordinates, hence the event's own position rather than pos.
        if (rect().contains(e->position().toPoint())) {
            emit OnClick();
        }
    }
    emit OnMouseUp(e->button(), e->modifiers(), pos);
}

// --- context menu ----------------------------------------------------------------

void TSaNumEdit::buildMenu() {
    // The field is the menu's parent and deletes it.
    builtInMenu = new QMenu(this);
    const QString captions[] = {
        QStringLiteral("元に戻す(&U)"),
        QStringLiteral("-"),
        QStringLiteral("切り取り(&T)"),
        QStringLiteral("コピー(&C)"),
        QStringLiteral("貼り付け(&P)"),
        QStringLiteral("削除(&D)"),
        QStringLiteral("-"),
        QStringLiteral("すべて選択(&A)"),
    };
    int tag = 0;
    for (const QString& caption : captions) {
        QAction* item =
            caption == u"-" ? builtInMenu->addSeparator() : builtInMenu->addAction(caption);
        // Separators use up a number as well, which keeps tags and MenuTag in step: the paste
        // caption is fifth and gets 4, kPaste.
        item->setData(tag++);
    }
    // Only the built-in menu is connected; actions of an assigned menu do not reach MenuItemClick.
    connect(builtInMenu, &QMenu::triggered, this, &TSaNumEdit::MenuItemClick);
    popupMenu = builtInMenu;
}

void TSaNumEdit::contextMenuEvent(QContextMenuEvent* e) {
    // Null when no menu is assigned or the assigned one has been destroyed, because popupMenu is a
    // QPointer. The event then goes to the parent.
    QMenu* menu = popupMenu;
    if (menu == nullptr) {
        e->ignore();
        return;
    }
    if (menu == builtInMenu) {
        MenuPopup();
    }
    menu->popup(e->globalPos());
    e->accept();
}

void TSaNumEdit::MenuPopup() {
    // Must come before the selection is read: taking the focus can run DoEnter, and AutoSelect
    // would change which items are enabled.
    if (!hasFocus()) {
        setFocus(Qt::OtherFocusReason);
    }
    const bool editable = !ReadOnly();
    const bool selected = HasSelection();
    for (QAction* item : builtInMenu->actions()) {
        switch (item->data().toInt()) {
            case kUndo:
                item->setEnabled(CanUndo() && editable);
                break;
            case kCut:
            case kDelete:
                item->setEnabled(selected && editable);
                break;
            case kCopy:
                item->setEnabled(selected);
                break;
            case kPaste:
                item->setEnabled(clipboardHasText() && editable);
                break;
            case kSelectAll:
                item->setEnabled(!selected && !GetText().isEmpty());
                break;
            default:
                break;
        }
    }
}

void TSaNumEdit::MenuItemClick(QAction* item) {
    switch (item->data().toInt()) {
        case kUndo:
            Undo();
            break;
        case kCut:
            CutToClipboard();
            break;
        case kCopy:
            CopyToClipboard();
            break;
        case kPaste:
            PasteFromClipboard();
            break;
        case kDelete:
            // Removes the whole value, unlike the Delete key, which takes off the last character.
            model.ClearValue();
            valueEdited(true);
            break;
        case kSelectAll:
            SelectAll();
            break;
        default:
            break;
    }
}

// --- focus, size, font ---------------------------------------------------------------

void TSaNumEdit::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // Needed at every focus-in, also when the field was still entered, because switching windows
    // destroyed the caret without an exit.
    CreateEditCaret();
    if (!entered) {
        entered = true;
        DoEnter();
    }
}

void TSaNumEdit::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason) {
        return;  // a menu over the field: the field stays the active control
    }
    // Placed after the popup check, so the caret survives while a menu is open.
    DestroyEditCaret();
    if (e->reason() == Qt::ActiveWindowFocusReason) {
        return;  // another window became active: still this window's active control
    }
    if (entered) {
        // Cleared before DoExit, so that a focus change made by an OnExit handler finds the field
        // already left.
        entered = false;
        DoExit();
    }
}

void TSaNumEdit::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // A closed window is left without OnExit; the next showing enters anew.
    if (!e->spontaneous()) {
        entered = false;
    }
}

// Focus that moved within the window while it was inactive leaves the field
// without a focus-out event of its own.
void TSaNumEdit::followFocusChange(QWidget* now) {
    // A null widget means that no widget of the application has the focus, and one in another
    // window leaves this window's active control as it was; neither is an exit.
    if (entered && now != nullptr && now != this && now->window() == window()) {
        entered = false;
        DoExit();
    }
}

void TSaNumEdit::DoEnter() {
    // Emitted before selecting, so a value set by the handler is covered by the selection.
    emit OnEnter();
    if (autoSelect) {
        SelectAll();
    }
}

void TSaNumEdit::DoExit() {
    // Handlers see the value as the user left it; the clean-up follows and reports its change
    // without OnChange.
    emit OnExit();
    if (model.LeaveField(options & eoMinusOnly, hideSelection)) {
        valueEdited(false);
    }
}

void TSaNumEdit::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    update();
    UpdateCaret();
}

void TSaNumEdit::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    switch (e->type()) {
        case QEvent::FontChange: {
            if (constructing) {
                break;
            }
            const bool focused = hasFocus();
            // The caret is taken down before the font is measured and made again once the sizes
            // are settled.
            if (focused) {
                DestroyEditCaret();
            }
            measureFont();
            AdjustHeight();
            AdjustWidth();
            if (focused) {
                CreateEditCaret();
            }
            update();
            break;
        }
        case QEvent::EnabledChange:
            update();
            break;
        default:
            break;
    }
}

}  // namespace kobaru
