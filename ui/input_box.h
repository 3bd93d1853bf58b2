// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/scoped_override.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace kobaru {

// The single-line input box: a caption, a prompt and a text to edit. Answers
// true when the user confirmed with OK; `text` then holds what was typed.
bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& text);

// A choice of one of `items` from a drop-down list: the item chosen with
// OK, or none on cancel.
std::optional<QString> chooseItem(QWidget* parent, const QString& caption, const QString& prompt,
                                  const QStringList& items);

// While alive, choices are answered without a window (for tests).
using ItemChoiceOverride =
    ScopedOverride<struct ItemChoiceTag, std::function<std::optional<QString>(
                                             const QString& prompt, const QStringList& items)>>;

// While alive, input boxes are answered without a window (for tests): the
// typed text, or nothing for cancel.
using InputBoxOverride =
    ScopedOverride<struct InputBoxTag, std::function<std::optional<QString>(
                                           const QString& caption, const QString& prompt)>>;

}  // namespace kobaru
