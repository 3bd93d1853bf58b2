// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

namespace kobaru {

// A line edit that refuses a set of characters on every way text gets in
// by the user: typed keys, input-method commits, and pastes (Ctrl+V,
// Shift+Insert, the context menu's paste, the middle button's selection
// paste). A refused character is dropped with the standard beep; the rest
// of a paste or commit is inserted (the first line of a paste only, as a
// one-line field takes it), up to the field's length limit. Text dropped
// with the mouse is not taken: a drop goes to the window beneath.
//
// Setting the text from the program is not filtered.
//
// In an editable combo box the keys and input-method events arrive at the
// combo box, which hands them straight to its line edit's event handler;
// the filter therefore lives in the handlers, where both routes meet.
class FilteredLineEdit : public QLineEdit {
    Q_OBJECT

  public:
    // `isRefused` says which characters the field refuses.
    explicit FilteredLineEdit(bool (*isRefused)(QChar), QWidget* parent = nullptr);

  signals:
    // Characters were refused (and the beep sounded).
    void Refused();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QString withoutRefused(const QString& text) const;
    void refuse();
    void insertFiltered(const QString& text);
    void pasteFiltered(QClipboard::Mode mode);

    bool (*isRefused)(QChar);
};

}  // namespace kobaru
