// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

namespace kobaru {

// Lays radio buttons out in a grid and keeps the selection by index. Every button goes through
// addItem, which gives it the same number as its id in the button group and its position in the
// vector. Toggles and added rows lead to updateTabStop, which leaves one button reachable by Tab.
TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QGroupBox(caption, parent), group(new QButtonGroup(this)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 2, 4, 2);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(0);
    // Rounds up, and needs at least one column: 5 items in 2 columns make 3 rows, with items 0 to
    // 2 on the left and 3 to 4 on the right.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        addItem(items[i], i % rows, i / rows);
    }
    connect(group, &QButtonGroup::idClicked, this, [this] { emit OnClick(); });
    connect(group, &QButtonGroup::idToggled, this, [this] { updateTabStop(); });
    updateTabStop();
}

void TRadioGroup::addItem(const QString& text, int row, int column) {
    auto* radio = new QRadioButton(text, this);
    // count() is read before the button joins the vector, so the id equals its index.
    group->addButton(radio, count());
    static_cast<QGridLayout*>(layout())->addWidget(radio, row, column);
    buttons.push_back(radio);
}

void TRadioGroup::addRow(const QStringList& items) {
    const int row = static_cast<QGridLayout*>(layout())->rowCount();
    for (int i = 0; i < items.size(); ++i) {
        addItem(items[i], row, i);
    }
    updateTabStop();
}

void TRadioGroup::updateTabStop() {
    const int checked = std::max(0, ItemIndex());
    for (int i = 0; i < count(); ++i) {
        button(i)->setFocusPolicy(i == checked ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

int TRadioGroup::ItemIndex() const {
    return group->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < count()) {
        buttons[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button directly.
    group->setExclusive(false);
    for (QRadioButton* radio : buttons) {
        radio->setChecked(false);
    }
    group->setExclusive(true);
    updateTabStop();
}

}  // namespace kobaru
