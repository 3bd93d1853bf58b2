// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/registry_texts.h"

#include "files/native_path.h"
#include "messages/failure_text.h"

#include <cerrno>
#include <cstring>

namespace kobaru {
namespace {

using platform::RegistryFailure;
using platform::RegistryFileType;

// Why the system refused the store: the reasons a user meets with any file,
// those of a settings file's path, and the system's own words otherwise.
QString storeReason(int errorNumber) {
    if (errorNumber == 0) {
        return {};
    }
    if (const QString common = systemReason(errorNumber); !common.isEmpty()) {
        return common;
    }
    switch (errorNumber) {
        case ELOOP:
            return QStringLiteral("シンボリック リンクが循環しています");
        case ENOTDIR:
            return QStringLiteral("途中にフォルダではないものがあります");
        default: {
            const char* text = ::strerrordesc_np(errorNumber);
            return text != nullptr ? QString::fromUtf8(text) : QString::number(errorNumber);
        }
    }
}

QString fileTypeText(RegistryFileType type) {
    switch (type) {
        case RegistryFileType::Folder:
            return QStringLiteral("フォルダです");
        case RegistryFileType::Pipe:
            return QStringLiteral("名前付きパイプです");
        case RegistryFileType::Device:
            return QStringLiteral("デバイスです");
        case RegistryFileType::Socket:
            return QStringLiteral("ソケットです");
        case RegistryFileType::Other:
            break;
    }
    return QStringLiteral("通常のファイルではありません");
}

QString withReason(const QString& sentence, const QString& reason) {
    return reason.isEmpty() ? sentence : QStringLiteral("%1（%2）").arg(sentence, reason);
}

}  // namespace

QString registryErrorText(const platform::RegistryError& error) {
    const QString& subject = error.subject();
    const QString path = platform::displayPath(subject);
    const QString reason = storeReason(error.errorNumber());
    switch (error.failure()) {
        case RegistryFailure::KeyClosed:
            return QStringLiteral("レジストリ キーが開かれていません");
        case RegistryFailure::CannotRead:
            return withReason(QStringLiteral("レジストリ ファイル %1 を読み込めません").arg(path),
                              reason);
        case RegistryFailure::NotAFile:
            return QStringLiteral(
                       "レジストリ ファイル %1 は通常のファイルではないため使えません（%2）")
                .arg(path, fileTypeText(error.fileType()));
        case RegistryFailure::NoFolder:
            return QStringLiteral(
                "環境変数 HOME が設定されていないため、設定を保存する場所がありません"
                "（XDG_CONFIG_HOME または KOBARU_REGISTRY_DIR で指定できます）");
        case RegistryFailure::KeyDeleted:
            return QStringLiteral("レジストリ キー %1 は削除されています").arg(subject);
        case RegistryFailure::MissingValue:
            return QStringLiteral("レジストリの値 \"%1\" がありません").arg(subject);
        case RegistryFailure::WrongType:
            return QStringLiteral("レジストリの値 \"%1\" のデータ型が正しくありません")
                .arg(subject);
        case RegistryFailure::InvalidName:
            return QStringLiteral("\"%1\" はレジストリの名前に使えません")
                .arg(platform::displayPath(subject));
        case RegistryFailure::Busy:
            return QStringLiteral(
                       "レジストリ ファイル %1 "
                       "は他のプログラムが使用中のため、書き込めませんでした。"
                       "しばらくしてからやり直してください")
                .arg(path);
        case RegistryFailure::CannotWrite:
            return withReason(QStringLiteral("レジストリ ファイル %1 に書き込めません").arg(path),
                              reason);
    }
    return QString::fromUtf8(error.what());
}

QString registryNoticeText(const platform::RegistryNotice& notice) {
    return QStringLiteral(
               "レジストリ ファイル %1 を読み取れないため、%2 に移しました。"
               "そこに保存されていた設定は使われず、新しく保存し直されます")
        .arg(platform::displayPath(notice.filePath), platform::displayPath(notice.movedTo));
}

}  // namespace kobaru
