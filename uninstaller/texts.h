// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Everything qbuninst shows or writes in words, in one place.
namespace qbuninst::texts {

inline const QString kCaption = QStringLiteral("Quillbay Uninstaller");

// The string table of the error box, by number.
inline const QString kErrorReadData =
    QStringLiteral("アンインストール情報の読み込みに失敗しました。");
inline const QString kErrorWriteData =
    QStringLiteral("アンインストール情報の読み込みの際にエラーが発生しました。");
inline const QString kErrorStart =
    QStringLiteral("アンインストールプログラムの起動に失敗しました。");
inline const QString kErrorInit = QStringLiteral("初期化に失敗しました。");

inline const QString kConfirmQuestion =
    QStringLiteral(" \nのアンインストールを実行してもよろしいですか？");
// Advice on a direct start, by how Kobaru was installed: %1 the folder
// installed into, %2 the uninstaller's own path.
inline const QString kAdviceInstallScript = QStringLiteral(
    "Kobaru は scripts/install で「%1」にインストールされています。\n"
    "アンインストールは、メニューの「Kobaru のアンインストール」から、"
    "または次のコマンドで行なってください。\n\n\"%2\" /s");
inline const QString kAdviceCmakeInstall = QStringLiteral(
    "Kobaru は cmake --install で「%1」にインストールされています。"
    "このアンインストールプログラムには、削除する項目の一覧がありません。\n"
    "アンインストールするには、インストールに使ったビルドフォルダで次のコマンドを"
    "実行してください。\n\n"
    "xargs -d '\\n' rm -f -- < install_manifest.txt");

// Dialog texts.
inline const QString kAppNamePlaceholder = QStringLiteral("<<APP NAME>>");
inline const QString kWillUninstall = QStringLiteral("をアンインストールします :");
inline const QString kUninstallDone = QStringLiteral("のアンインストールが完了しました。");
inline const QString kCancel = QStringLiteral("キャンセル");
inline const QString kClose = QStringLiteral("閉じる");
inline const QString kDetails = QStringLiteral("詳細(&D)");
inline const QString kPhaseFiles = QStringLiteral("インストールファイルを削除しています...");
inline const QString kPhaseMenu = QStringLiteral("スタートメニュー項目を削除しています...");
inline const QString kPhaseRegistry = QStringLiteral("レジストリ項目を削除しています...");

// The three phases' texts, in their order.
inline const QString& phaseText(int phase) {
    static const QString* const phases[] = {&kPhaseFiles, &kPhaseMenu, &kPhaseRegistry};
    return *phases[phase];
}

// Without a display: the confirmation's answers on the terminal, Yes as it
// may be typed, and what --help prints.
inline const QString kTerminalAnswers = QStringLiteral(" [y/N] ");
inline const QString kYesWord = QStringLiteral("はい");
inline const QString kUsage = QStringLiteral(
    "使い方: qbuninst /s\n"
    "\n"
    "scripts/install でインストールした Kobaru を削除します。メニューの\n"
    "「Kobaru のアンインストール」と同じです。インストールしたファイル、\n"
    "メニュー項目、Kobaru の設定、アンインストール情報を削除します。\n"
    "\n"
    "ディスプレイがあれば確認と進行状況をウィンドウに表示します。ディスプレイが\n"
    "ないとき (DISPLAY も WAYLAND_DISPLAY もないとき。ssh など) は、確認を端末で\n"
    "行ない (y で実行、それ以外と入力の終わりは中止)、削除した項目を1行ずつ\n"
    "表示します。例: yes | qbuninst /s\n"
    "\n"
    "  /s         アンインストールする\n"
    "  --help     この説明を表示する\n");

// Message box buttons, as the system labels them in Japanese.
inline const QString kYes = QStringLiteral("はい(&Y)");
inline const QString kNo = QStringLiteral("いいえ(&N)");
inline const QString kOk = QStringLiteral("OK");

// Parts of the details lines.
inline const QString kFilePrefix = QStringLiteral("ファイル");
inline const QString kMenuPrefix = QStringLiteral("スタートメニューから");
inline const QString kDeleted = QStringLiteral("を削除しました。");
inline const QString kDeleteFailed = QStringLiteral("の削除に失敗しました。");

inline const QString& resultWord(bool deleted) {
    return deleted ? kDeleted : kDeleteFailed;
}

}  // namespace qbuninst::texts
