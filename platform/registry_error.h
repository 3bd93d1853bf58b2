#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace platform {

// A registry operation that failed: a value read with the wrong type or
// missing, a write that could not be stored. Its text is meant for the user
// and is shown as it stands.
class RegistryError : public std::exception {
  public:
    explicit RegistryError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}

    const QString& text() const noexcept { return text_; }
    const char* what() const noexcept override { return utf8_.constData(); }

  private:
    QString text_;
    QByteArray utf8_;
};

// The store was locked by another program for longer than a write waits.
class RegistryBusyError : public RegistryError {
  public:
    using RegistryError::RegistryError;
};

namespace registry_texts {

inline QString wrongType(const QString& valueName) {
    return QStringLiteral("レジストリの値 \"%1\" のデータ型が正しくありません").arg(valueName);
}
inline QString missingValue(const QString& valueName) {
    return QStringLiteral("レジストリの値 \"%1\" がありません").arg(valueName);
}
inline QString cannotWrite(const QString& valueName) {
    return QStringLiteral("レジストリの値 \"%1\" を書き込めません").arg(valueName);
}
inline QString invalidName(const QString& valueName) {
    return QStringLiteral("\"%1\" はレジストリの値の名前に使えません").arg(valueName);
}
inline QString cannotRead(const QString& filePath) {
    return QStringLiteral("レジストリ ファイル %1 を読み込めません").arg(filePath);
}
inline QString busy(const QString& filePath) {
    return QStringLiteral(
               "レジストリ ファイル %1 は他のプログラムが使用中のため、書き込めませんでした。"
               "しばらくしてからやり直してください")
        .arg(filePath);
}
inline QString keyDeleted(const QString& keyPath) {
    return QStringLiteral("レジストリ キー %1 は削除されています").arg(keyPath);
}
inline QString keyClosed() {
    return QStringLiteral("レジストリ キーが開かれていません");
}
inline QString fileMovedAside(const QString& filePath, const QString& movedTo) {
    return QStringLiteral(
               "レジストリ ファイル %1 を読み取れないため、%2 に移しました。"
               "そこに保存されていた設定は使われず、新しく保存し直されます")
        .arg(filePath, movedTo);
}

}  // namespace registry_texts
}  // namespace platform
