// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/tool_state.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace platform {
class Registry;
}

namespace kobaru {

// The "プリセット(&T)" menu: the stored presets by name (choosing one sets
// every conversion option of the window's state to the preset's, the folders
// and the list untouched), "現在の設定を保存…" (asks for a name, and before
// replacing a preset of that name) and "削除…" (asks which). Its items are
// made again whenever it opens and after a preset was saved or removed.
class PresetsMenu : public QObject {
    Q_OBJECT

  public:
    // `state` reads the window's state, `apply` gives it a changed one.
    PresetsMenu(QMenu* menu, platform::Registry& registry, QWidget* window,
                std::function<ToolState()> state, std::function<void(const ToolState&)> apply);

    QMenu* const menu;
    QAction* saveAction = nullptr;    // "現在の設定を保存…"
    QAction* deleteAction = nullptr;  // "削除…"
    // One item per preset, in name order.
    const QList<QAction*>& presetItems() const { return items; }

    void rebuild();
    void applyPreset(const QString& name);
    void saveCurrent();
    void deleteOne();

  private:
    platform::Registry& registry;
    QWidget* window;
    std::function<ToolState()> state;
    std::function<void(const ToolState&)> apply;
    QList<QAction*> items;
    QAction* noPresetsItem = nullptr;  // "（プリセットなし）", shown when there are none
};

}  // namespace kobaru
