// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/native_path.h"

#include <QString>

#include <exception>

namespace kobaru {

// A failure the user is told about: its text is shown as it stands.
class ConversionError : public std::exception {
  public:
    explicit ConversionError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}

    const QString& text() const noexcept { return text_; }
    const char* what() const noexcept override { return utf8_.constData(); }

  private:
    QString text_;
    QByteArray utf8_;
};

namespace texts {

// Paths appear as the user reads them (a name that is not UTF-8 with "�").
inline QString cannotOpen(const QString& path) {
    return QStringLiteral("ファイル %1 は開けません").arg(platform::displayPath(path));
}
inline QString cannotCreate(const QString& path) {
    return QStringLiteral("ファイル %1 を作成できません").arg(platform::displayPath(path));
}
inline QString jpegError(int messageCode) {
    return QStringLiteral("JPEG エラー #%1").arg(messageCode);
}
inline QString readError() {
    return QStringLiteral("ストリームからの読み込みエラー");
}
inline QString writeError() {
    return QStringLiteral("ストリームへの書き込みエラー");
}
inline QString outOfMemory() {
    return QStringLiteral("メモリが足りません");
}
// A picture beyond what the program makes or reads at all, whatever the
// memory: its sides as the file or the size rule gives them.
inline QString pictureTooLarge(qint64 width, qint64 height) {
    return QStringLiteral("画像が大きすぎます (%1 × %2 ピクセル)").arg(width).arg(height);
}
inline QString invalidFloatOperation() {
    return QStringLiteral("不正な浮動小数点数演算命令");
}
inline QString notAnInteger(const QString& text) {
    return QStringLiteral("'%1' は整数ではありません").arg(text);
}
// A failure nobody foresaw (a bug): its own words, if it has any.
inline QString unexpectedError(const QString& detail) {
    return detail.isEmpty() ? QStringLiteral("予期しないエラーが発生しました")
                            : QStringLiteral("予期しないエラーが発生しました: %1").arg(detail);
}
inline QString missingSaveFolder() {
    return QStringLiteral("保存フォルダがありません！");
}

}  // namespace texts
}  // namespace kobaru
