// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/registry_texts.h"

namespace kobaru {

// Turns the registry store's errors and notices into the Japanese sentences shown to the user. For
// an error, the kind of failure picks the sentence and the error's subject fills its %1, so the
// subject has to be a file, a key or a value name to suit that kind. A notice gives both the
// unreadable file's path and the place it was moved to.
QString registryErrorText(const platform::RegistryError& error) {
    const QString& subject = error.subject();
    switch (error.failure()) {
        // The one case here whose sentence does not use the subject.
        case platform::RegistryFailure::KeyClosed:
            return QStringLiteral("レジストリ キーが開かれていません");
        case platform::RegistryFailure::CannotRead:
            return QStringLiteral("レジストリ ファイル %1 を読み込めません").arg(subject);
        case platform::RegistryFailure::KeyDeleted:
            return QStringLiteral("レジストリ キー %1 は削除されています").arg(subject);
        case platform::RegistryFailure::MissingValue:
            return QStringLiteral("レジストリの値 \"%1\" がありません").arg(subject);
        case platform::RegistryFailure::WrongType:
            return QStringLiteral("レジストリの値 \"%1\" のデータ型が正しくありません")
                .arg(subject);
        case platform::RegistryFailure::InvalidName:
            return QStringLiteral("\"%1\" はレジストリの値の名前に使えません").arg(subject);
        case platform::RegistryFailure::Busy:
            return QStringLiteral(
                       "レジストリ ファイル %1 "
                       "は他のプログラムが使用中のため、書き込めませんでした。"
                       "しばらくしてからやり直してください")
                .arg(subject);
        case platform::RegistryFailure::CannotWrite:
            return QStringLiteral("レジストリの値 \"%1\" を書き込めません").arg(subject);
    }
    // Reached only for a failure that no case names. With no default label, a compiler can warn
    // when a new enumerator lacks its sentence.
    return QString::fromUtf8(error.what());
}

QString registryNoticeText(const platform::RegistryNotice& notice) {
    // Both paths go into one arg() call, which replaces %1 and %2 in a single pass; with chained
    // calls, a "%2" inside the first path would be replaced as well.
    return QStringLiteral(
               "レジストリ ファイル %1 を読み取れないため、%2 に移しました。"
               "そこに保存されていた設定は使われず、新しく保存し直されます")
        .arg(notice.filePath, notice.movedTo);
}

}  // namespace kobaru
