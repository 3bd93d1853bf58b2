// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/sa_num_edit_accessible.h"

#include "controls/sa_num_edit.h"

namespace kobaru {

namespace {

// Lets assistive tools read the numeric field: a factory given to Qt answers for this one widget
// class, and the interface it returns asks the live widget for value and state at each query,
// keeping no copy.
QAccessibleInterface* createAccessible(const QString&, QObject* object) {
    if (auto* edit = qobject_cast<TSaNumEdit*>(object)) {
        return new SaNumEditAccessible(edit);
    }
    // Null tells Qt that this factory does not serve the object.
    return nullptr;
}

}  // namespace

SaNumEditAccessible::SaNumEditAccessible(TSaNumEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

const TSaNumEdit* SaNumEditAccessible::edit() const {
    return static_cast<const TSaNumEdit*>(widget());
}

QString SaNumEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return edit()->GetText();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State SaNumEditAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !edit()->ReadOnly();
    s.readOnly = edit()->ReadOnly();
    s.selectableText = true;
    return s;
}

void InstallSaNumEditAccessibility() {
    // The static initialiser runs once, however many fields call this.
    static const bool installed = [] {
        QAccessible::installFactory(createAccessible);
        return true;
    }();
    (void)installed;
}

void NotifySaNumEditValueChanged(TSaNumEdit* edit) {
    // Without an active assistive tool, no event is built.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(edit, edit->GetText());
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace kobaru
