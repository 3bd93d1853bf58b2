// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

namespace kobaru {

class TSaNumEdit;

// What a screen reader learns of the numeric field: an editable text whose
// value is the number (without grouping or marks), read-only when the field
// is.
class SaNumEditAccessible : public QAccessibleWidget {
  public:
    explicit SaNumEditAccessible(TSaNumEdit* edit);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

  private:
    const TSaNumEdit* edit() const;
};

// Registers the factory once; every TSaNumEdit calls it when constructed.
void InstallSaNumEditAccessibility();

// Tells assistive tools that the value shown changed.
void NotifySaNumEditValueChanged(TSaNumEdit* edit);

}  // namespace kobaru
