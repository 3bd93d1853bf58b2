// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/presets_menu.h"

#include "files/native_path.h"
#include "settings/presets.h"
#include "settings/size_fields.h"
#include "ui/input_box.h"
#include "ui/message_box.h"

#include <QAction>
#include <QMenu>

namespace kobaru {
namespace {

// Keeps a menu in step with the presets in the registry and runs what its items ask for. The
// window is reached through two callbacks: one reads its ToolState, the other hands a changed one
// back. The name list is read from the registry whenever it is needed, so the items are only a
// picture of it. Saving, deleting and a failed lookup therefore end in rebuild, which draws that
// picture again.
const QString kCaption = QStringLiteral("プリセット");

bool holdsName(const QStringList& names, const QString& name) {
    return names.contains(name, Qt::CaseInsensitive);  // as the store's key names compare
}

}  // namespace

PresetsMenu::PresetsMenu(QMenu* menu, platform::Registry& registry, QWidget* window,
                         std::function<ToolState()> state,
                         std::function<void(const ToolState&)> apply)
    : QObject(menu), menu(menu), registry(registry), window(window), state(std::move(state)),
      apply(std::move(apply)) {
    noPresetsItem = menu->addAction(QStringLiteral("（プリセットなし）"));
    noPresetsItem->setEnabled(false);
    menu->setToolTipsVisible(true);  // the reason when the store cannot be read
    menu->addSeparator();
    saveAction = menu->addAction(QStringLiteral("現在の設定を保存…"));
    connect(saveAction, &QAction::triggered, this, &PresetsMenu::saveCurrent);
    deleteAction = menu->addAction(QStringLiteral("削除…"));
    connect(deleteAction, &QAction::triggered, this, &PresetsMenu::deleteOne);
    connect(menu, &QMenu::aboutToShow, this, &PresetsMenu::rebuild);
    rebuild();
}

// The presets' items are made anew; the old ones go once the event that
// may have come from one of them is over.
void PresetsMenu::rebuild() {
    for (QAction* item : std::as_const(items)) {
        menu->removeAction(item);
        item->deleteLater();
    }
    items.clear();
    std::optional<QString> problem;
    const QStringList names = presetNames(registry, &problem);
    // A store that cannot be read is said where the presets would be, not
    // shown as having none.
    noPresetsItem->setText(problem ? QStringLiteral("（プリセットを読み込めません）")
                                   : QStringLiteral("（プリセットなし）"));
    noPresetsItem->setToolTip(problem.value_or(QString()));
    for (const QString& name : names) {
        // A name is any text: an "&" in it is shown, not taken as a mnemonic,
        // and a control character written out.
        QString caption = platform::displayPath(name);
        auto* item = new QAction(caption.replace(u'&', QStringLiteral("&&")), menu);
        connect(item, &QAction::triggered, this, [this, name] { applyPreset(name); });
        menu->insertAction(noPresetsItem, item);
        items.append(item);
    }
    noPresetsItem->setVisible(names.isEmpty());
    deleteAction->setEnabled(!names.isEmpty());
}

void PresetsMenu::applyPreset(const QString& name) {
    ToolState changed = state();
    const PresetLoad load = kobaru::applyPreset(registry, name, changed);
    if (load.error) {
        showErrorBox(window, *load.error);  // nothing of the preset is taken
        return;
    }
    if (!load.found) {
        showErrorBox(window,
                     QStringLiteral("プリセット「%1」は見つかりません").arg(platform::displayPath(name)));
        rebuild();
        return;
    }
    putSizeAside(state(), changed);
    apply(changed);
}

void PresetsMenu::saveCurrent() {
    QString name;
    if (!InputQuery(window, kCaption, QStringLiteral("保存するプリセットの名前:"), name) ||
        name.trimmed().isEmpty()) {
        return;
    }
    if (holdsName(presetNames(registry), name) &&
        !askYesNo(window, kCaption,
                  QStringLiteral("プリセット「%1」は既にあります。置き換えますか？")
                      .arg(platform::displayPath(name)))) {
        return;
    }
    const SettingsSave save = savePreset(registry, name, state());
    rebuild();
    if (save.error) {
        showErrorBox(window, *save.error);
    } else if (!save.keyOpened) {
        showErrorBox(window, QStringLiteral("プリセット「%1」を保存できません")
                                 .arg(platform::displayPath(name)));
    }
}

void PresetsMenu::deleteOne() {
    const QStringList names = presetNames(registry);
    if (names.isEmpty()) {
        return;
    }
    QStringList shown;
    for (const QString& name : names) {
        shown.append(platform::displayPath(name));
    }
    const std::optional<QString> choice =
        chooseItem(window, kCaption, QStringLiteral("削除するプリセット:"), shown);
    const std::optional<QString> chosen =
        choice ? std::optional(names.value(shown.indexOf(*choice), *choice)) : std::nullopt;
    std::optional<QString> problem;
    if (chosen && !deletePreset(registry, *chosen, &problem)) {
        const QString text = QStringLiteral("プリセット「%1」を削除できません")
                                 .arg(platform::displayPath(*chosen));
        showErrorBox(window, problem ? text + QStringLiteral(": ") + *problem : text);
    }
    rebuild();
}

}  // namespace kobaru
