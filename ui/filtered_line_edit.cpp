// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filtered_line_edit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace kobaru {
namespace {

// Whether the line edit would insert the key's text: a printable character
// typed without Ctrl, Alt or Meta.
bool typesText(const QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint() &&
           (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
               Qt::NoModifier;
}

// A one-line field takes a pasted text up to its first line break.
QString firstLine(const QString& text) {
    const auto end =
        std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\n' || c == u'\r'; });
    return text.left(end - text.begin());
}

}  // namespace

FilteredLineEdit::FilteredLineEdit(bool (*isRefused)(QChar), QWidget* parent)
    : QLineEdit(parent), isRefused(isRefused) {
    setAcceptDrops(false);
}

QString FilteredLineEdit::withoutRefused(const QString& text) const {
    QString kept;
    for (const QChar c : text) {
        if (!isRefused(c)) {
            kept += c;
        }
    }
    return kept;
}

void FilteredLineEdit::refuse() {
    QApplication::beep();
    emit Refused();
}

// Inserts `text` at the cursor without the refused characters, with one
// beep when there were any.
void FilteredLineEdit::insertFiltered(const QString& text) {
    const QString kept = withoutRefused(text);
    if (kept.size() != text.size()) {
        refuse();
    }
    if (!kept.isEmpty()) {
        insert(kept);
    }
}

void FilteredLineEdit::pasteFiltered(QClipboard::Mode mode) {
    if (!isReadOnly()) {
        insertFiltered(firstLine(QApplication::clipboard()->text(mode)));
    }
}

void FilteredLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        pasteFiltered(QClipboard::Clipboard);
        event->accept();
        return;
    }
    if (!isReadOnly() && typesText(event) && withoutRefused(event->text()) != event->text()) {
        insertFiltered(event->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FilteredLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString kept = withoutRefused(event->commitString());
    if (isReadOnly() || kept == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The same event with the refused characters left out of its commit.
    refuse();
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

void FilteredLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection() &&
        !isReadOnly()) {
        deselect();
        pasteFiltered(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FilteredLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        // The menu's paste item is the one wired to QLineEdit::paste (by
        // name in this Qt).
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste)) {
            connect(action, &QAction::triggered, this,
                    [this] { pasteFiltered(QClipboard::Clipboard); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

}  // namespace kobaru
