// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

namespace kobaru {

// A captioned group of radio buttons laid out in columns, top to bottom
// then left to right, with the index of the selected item. The group is one
// stop of the tab order: tabbing into it focuses the checked button (the
// first when none is), and the arrow keys move between the buttons.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

  public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns,
                QWidget* parent = nullptr);

    // Adds items as a row below the others, one per column; their indexes
    // follow the items before them.
    void addRow(const QStringList& items);

    // The selected item, or -1 when none is.
    int ItemIndex() const;
    // Selects an item; an index outside the items clears the selection.
    // Setting it from code does not fire OnClick.
    void SetItemIndex(int index);
    int count() const { return static_cast<int>(buttons.size()); }
    QRadioButton* button(int index) const { return buttons.at(static_cast<std::size_t>(index)); }

  signals:
    // The user chose an item (mouse or keyboard).
    void OnClick();

  private:
    // Only the checked button (or the first) takes the focus by Tab.
    void updateTabStop();

    void addItem(const QString& text, int row, int column);

    QButtonGroup* group;
    std::vector<QRadioButton*> buttons;
};

}  // namespace kobaru
