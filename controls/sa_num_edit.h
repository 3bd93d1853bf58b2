// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/sa_num_edit_layout.h"
#include "controls/sa_num_edit_model.h"
#include "controls/sa_num_edit_types.h"

#include <QColor>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class QAction;

namespace kobaru {

class EditCaret;

// The numeric entry field: a one-line field for a decimal number that draws
// itself. Its value (`Text`) is a plain number — digits, an optional leading
// "-", an optional "." and decimals, never commas — or empty. It is shown
// right-aligned by default, grouped by thousands, between optional marks.
// Typing only appends at the end; the selection is the whole field or
// nothing; Backspace and Delete remove the last character.
//
// Properties keep the names of the original control; each has a getter of
// that name and a setter Set<Name>. Font, Enabled, Visible, ShowHint (tool
// tips) and the cursor are QWidget's own. Rectangles and points are in
// client coordinates (inside the border).
//
// Events are signals named as the original events. OnChange fires after
// every accepted user edit (typing, Backspace/Delete, paste, cut, the delete
// command, undo), also when the value ends as it was; never for SetText, for
// the clean-up on leaving the field, or for a limit change. OnEnter/OnExit
// follow the field becoming/ceasing to be the active control of its window
// (switching to another application or opening the context menu is neither).
class TSaNumEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool ArrowFocusMove READ ArrowFocusMove WRITE SetArrowFocusMove)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int BottomMargin READ BottomMargin WRITE SetBottomMargin)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool Comma READ Comma WRITE SetComma)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(bool DecimalFixed READ DecimalFixed WRITE SetDecimalFixed)
    Q_PROPERTY(int DecimalLength READ DecimalLength WRITE SetDecimalLength)
    Q_PROPERTY(QColor DisabledColor READ DisabledColor WRITE SetDisabledColor)
    Q_PROPERTY(bool EnterFocusMove READ EnterFocusMove WRITE SetEnterFocusMove)
    Q_PROPERTY(bool ErrorBeep READ ErrorBeep WRITE SetErrorBeep)
    Q_PROPERTY(bool HideSelection READ HideSelection WRITE SetHideSelection)
    Q_PROPERTY(bool ImageCopy READ ImageCopy WRITE SetImageCopy)
    Q_PROPERTY(bool IntegerFixed READ IntegerFixed WRITE SetIntegerFixed)
    Q_PROPERTY(int IntegerLength READ IntegerLength WRITE SetIntegerLength)
    Q_PROPERTY(int LeftMargin READ LeftMargin WRITE SetLeftMargin)
    Q_PROPERTY(QString LeftMark READ LeftMark WRITE SetLeftMark)
    Q_PROPERTY(bool Minus READ Minus WRITE SetMinus)
    Q_PROPERTY(TSaNumEditOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int RightMargin READ RightMargin WRITE SetRightMargin)
    Q_PROPERTY(QString RightMark READ RightMark WRITE SetRightMark)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(QString Text READ GetText WRITE SetText)
    Q_PROPERTY(int TopMargin READ TopMargin WRITE SetTopMargin)
    Q_PROPERTY(TVertAlignment VertAlignment READ VertAlignment WRITE SetVertAlignment)

  public:
    explicit TSaNumEdit(QWidget* parent = nullptr);
    ~TSaNumEdit() override;

    // --- value -----------------------------------------------------------
    // The value, for example -12.5: never commas or marks; may be empty.
    virtual QString GetText() const;
    // Stores StripLeadingZeros(ParseValue(text)); nothing when text is the
    // value already. No OnChange, no undo, the selection stays.
    virtual void SetText(const QString& text);
    // The value as shown with its marks.
    QString Image() const { return model.Image(); }

    // --- properties (defaults in brackets) ----------------------------------
    TAlignment Alignment() const { return alignment; }  // [taRightJustify]
    void SetAlignment(TAlignment value);
    TVertAlignment VertAlignment() const { return vertAlignment; }  // [taVCenter]
    void SetVertAlignment(TVertAlignment value);
    bool ArrowFocusMove() const { return arrowFocusMove; }  // [false]
    void SetArrowFocusMove(bool on) { arrowFocusMove = on; }
    bool AutoSelect() const { return autoSelect; }  // [true]
    void SetAutoSelect(bool on);
    bool AutoSize() const { return autoSize; }  // [true]: height follows the font
    void SetAutoSize(bool on);
    TBorderStyle BorderStyle() const { return borderStyle; }  // [bsSingle]
    void SetBorderStyle(TBorderStyle value);
    bool Ctl3D() const { return ctl3D; }  // [true]: sunken rather than flat border
    void SetCtl3D(bool on);
    int TopMargin() const { return topMargin; }  // [2]; negative values are ignored
    void SetTopMargin(int pixels);
    int BottomMargin() const { return bottomMargin; }  // [2]
    void SetBottomMargin(int pixels);
    int LeftMargin() const { return leftMargin; }  // [2]
    void SetLeftMargin(int pixels);
    int RightMargin() const { return rightMargin; }  // [2]
    void SetRightMargin(int pixels);
    // Background; invalid means the system's window colour [clWindow], to
    // which it returns whenever the field is given a parent.
    QColor Color() const { return color; }
    void SetColor(const QColor& value);
    // Text colour while disabled; invalid means the system's grey text
    // (#808080).
    QColor DisabledColor() const { return disabledColor; }
    void SetDisabledColor(const QColor& value);
    bool Comma() const { return model.Format().Comma; }  // [true]
    void SetComma(bool on);
    bool DecimalFixed() const { return model.Format().DecimalFixed; }  // [false]
    void SetDecimalFixed(bool on);
    int DecimalLength() const { return model.Format().limits.DecimalLength; }  // [3]
    void SetDecimalLength(int length);
    bool IntegerFixed() const { return model.Format().IntegerFixed; }  // [false]
    void SetIntegerFixed(bool on);
    int IntegerLength() const { return model.Format().limits.IntegerLength; }  // [9]
    void SetIntegerLength(int length);
    bool Minus() const { return model.Format().limits.Minus; }  // [true]
    void SetMinus(bool on);
    QString LeftMark() const { return model.Format().LeftMark; }  // [empty]
    void SetLeftMark(const QString& mark);
    QString RightMark() const { return model.Format().RightMark; }  // [empty]
    void SetRightMark(const QString& mark);
    bool EnterFocusMove() const { return enterFocusMove; }  // [false]
    void SetEnterFocusMove(bool on) { enterFocusMove = on; }
    bool ErrorBeep() const { return errorBeep; }  // [true]
    void SetErrorBeep(bool on) { errorBeep = on; }
    bool HideSelection() const { return hideSelection; }  // [true]
    void SetHideSelection(bool on) { hideSelection = on; }
    bool ImageCopy() const { return imageCopy; }  // [false]: copy the value
    void SetImageCopy(bool on) { imageCopy = on; }
    TSaNumEditOptions Options() const { return options; }  // [eoArrowUp | eoArrowDown]
    void SetOptions(TSaNumEditOptions value);
    bool ReadOnly() const { return model.ReadOnly(); }  // [false]
    void SetReadOnly(bool on);
    bool TabStop() const;  // [true]; false leaves the field to clicks only
    void SetTabStop(bool on);
    // The menu of the right mouse button; the built-in eight-item menu until
    // another (or none, nullptr) is assigned.
    QMenu* PopupMenu() const { return popupMenu; }
    void SetPopupMenu(QMenu* menu);

    // --- commands ---------------------------------------------------------
    void SelectAll();
    void ClearSelection();
    // Empties the value (undo keeps the old one) without OnChange.
    void ClearValue();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    // Backspace / Delete.
    virtual void DeleteLast();

    bool HasSelection() const { return model.HasSelection(); }
    bool CanUndo() const { return model.CanUndo(); }

    // --- layout (client coordinates) ----------------------------------------
    int LineHeight() const { return lineHeight; }  // H: height of "M"
    int CaretWidth() const { return caretWidth; }  // 1, or 2 for a bold font
    bool CaretExists() const;                      // only while focused
    int TextWidthOf(const QString& text) const;    // 0 if empty, else advance + 1
    int AvailableWidth() const;
    int ImageWidth(const QString& value) const;
    bool FitsWidth(const QString& value) const;
    int TypedWidth() const;
    QString BoxTemplate() const;
    QString WidestTemplate() const;
    int BoxWidth() const;
    QRect BodyRect() const;
    QPoint CaretPoint() const;
    // The client area inside the border, in widget coordinates.
    QRect ClientRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  signals:
    void OnChange();
    void OnClick();
    void OnDblClick();
    void OnEnter();
    void OnExit();
    void OnKeyDown(int key, Qt::KeyboardModifiers shift);
    void OnKeyPress(QChar key);
    void OnKeyUp(int key, Qt::KeyboardModifiers shift);
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void OnMouseMove(Qt::KeyboardModifiers shift, QPoint pos);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);

  protected:
    // The sound of refused input (only with ErrorBeep): the system's beep.
    virtual void Beep();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Original operations of the control, in the order they are described.
    void CreateEditCaret();
    void UpdateCaret();
    void DestroyEditCaret();
    void AdjustHeight();
    void AdjustWidth();
    bool KeyDown(int key, Qt::KeyboardModifiers shift);
    void KeyPress(QChar key);
    void DoEnter();
    void DoExit();
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    QString typedChars(const QKeyEvent* event) const;
    void typeChars(const QString& chars);
    void DblClick();
    void MenuPopup();
    void MenuItemClick(QAction* item);

    void buildMenu();
    void afterInput(InputOutcome outcome);
    void valueEdited(bool fireChange);
    // A display or limit setting changed: new image, width, repaint, caret.
    void formatChangedIf(bool changed);
    void layoutChanged(bool height, bool width);
    void postFocusMove(bool next);
    void measureFont();
    void followFocusChange(QWidget* now);
    bool windowTakesKey(int key) const;
    int frameWidth() const;
    NumEditMetrics metrics() const;
    // Where the marks, the box, the number and the caret stand now.
    NumEditGeometry contentLayout() const;
    QPoint toClient(QPointF widgetPos) const;
    void setMargin(int& field, int pixels, bool height);

    SaNumEditModel model;
    EditCaret* caret = nullptr;
    QMenu* builtInMenu = nullptr;
    QPointer<QMenu> popupMenu;
    int topMargin = 2;
    int leftMargin = 2;
    int bottomMargin = 2;
    int rightMargin = 2;
    TAlignment alignment = taRightJustify;
    TVertAlignment vertAlignment = taVCenter;
    TBorderStyle borderStyle = bsSingle;
    TSaNumEditOptions options = eoArrowUp | eoArrowDown;
    QColor color;
    QColor disabledColor;
    bool arrowFocusMove = false;
    bool autoSelect = true;
    bool autoSize = true;
    bool ctl3D = true;
    bool enterFocusMove = false;
    bool errorBeep = true;
    bool hideSelection = true;
    bool imageCopy = false;
    bool constructing = true;
    bool entered = false;  // the active control of its window
    bool clicked = false;  // a left press that a release turns into OnClick
    int lineHeight = 0;
    int caretWidth = 1;
    QRect paintedBody;  // body rectangle of the last painting, for hit tests
};

}  // namespace kobaru
