#include "ui/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace kobaru {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QGroupBox(caption, parent), group(new QButtonGroup(this)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 2, 4, 2);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(0);
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], this);
        group->addButton(radio, i);
        layout->addWidget(radio, i % rows, i / rows);
        buttons.push_back(radio);
    }
    connect(group, &QButtonGroup::idClicked, this, [this] { emit OnClick(); });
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
}

}  // namespace kobaru
