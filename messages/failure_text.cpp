// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/failure_text.h"

#include "core/base/conversion_error.h"
#include "files/native_path.h"
#include "files/photo_file_names.h"

#include <cerrno>

namespace kobaru {

// Builds the sentence for a failure in two steps: a pattern chosen by kind gets the path put in,
// then a cause, where there is one, goes behind it. The cause comes from this errno table for the
// file access kinds, from a word in the detail for sources that are not plain files, and from the
// format and detail for faults in the picture data. An empty string means "no cause" between these
// functions, so an errno without an entry here, 0 included, adds no text of its own.
QString systemReason(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return QStringLiteral("見つかりません");
        case EACCES:
        case EPERM:
            return QStringLiteral("アクセスが許可されていません");
        case EROFS:
            return QStringLiteral("読み取り専用の場所です");
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("ディスクがいっぱいです");
        case ENAMETOOLONG:
            return QStringLiteral("ファイル名が長すぎます");
        case EBUSY:
            return QStringLiteral("他のプログラムが書き込み中です");
        case EFBIG:
            return QStringLiteral("ファイルが大きすぎます");
        case EIO:
            return QStringLiteral("入出力エラーが発生しました");
        case ENOTDIR:
            return QStringLiteral("パスの途中にフォルダではないものがあります");
        case EISDIR:
            return QStringLiteral("フォルダです");
        case ELOOP:
            return QStringLiteral("シンボリック リンクが循環しています");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("開いているファイルが多すぎます");
        case ENXIO:
        case ENODEV:
            return QStringLiteral("デバイスがありません");
        default:
            return {};
    }
}

namespace {

// "<sentence>（<reason>）", or the sentence alone without a reason.
QString withReason(const QString& sentence, const QString& reason) {
    // Both texts go in through one arg call, which fills the markers in a single pass. With two
    // chained calls, a file named "a%2.jpg" would have its own "%2" replaced by the reason.
    return reason.isEmpty() ? sentence : QStringLiteral("%1（%2）").arg(sentence, reason);
}

// What a source is instead of a plain file (the `detail` of CannotOpen).
QString notAFileReason(const QString& what) {
    if (what == QString::fromUtf16(not_a_file::kFolder)) {
        return QStringLiteral("ファイルではなくフォルダです");
    }
    if (what == QString::fromUtf16(not_a_file::kNamedPipe)) {
        return QStringLiteral("通常のファイルではなく名前付きパイプ（FIFO）です");
    }
    if (what == QString::fromUtf16(not_a_file::kDevice)) {
        return QStringLiteral("通常のファイルではなくデバイスです");
    }
    if (what == QString::fromUtf16(not_a_file::kSocket)) {
        return QStringLiteral("通常のファイルではなくソケットです");
    }
    return {};
}

// The format's name before a library's or reader's words: "PNG: …".
QString formatReason(const Failure& failure) {
    // Either part may be missing: "PNG" without a detail stays "PNG", with no colon left hanging,
    // and two empty parts give an empty reason, so withReason adds no brackets.
    if (failure.format.isEmpty()) {
        return failure.detail;
    }
    return failure.detail.isEmpty() ? failure.format
                                    : QStringLiteral("%1: %2").arg(failure.format, failure.detail);
}

// The pattern needs a %1 where the path belongs. Without a path the marker becomes nothing and
// simplified() takes off the space left in front: "%1 は開けません" turns into "は開けません".
QString fileSentence(const QString& pattern, const QString& path) {
    return path.isEmpty() ? pattern.arg(QString()).simplified()
                          : pattern.arg(QStringLiteral("ファイル ") + platform::displayPath(path));
}

}  // namespace

QString failureText(const Failure& failure) {
    const QString reason = systemReason(failure.errorNumber);
    const QString& path = failure.path;
    switch (failure.kind) {
        case FailureKind::CannotOpen:
            // With errno 0 the cause is looked up from the detail. With any other number the
            // detail is ignored, even if systemReason has no text for that number.
            return withReason(fileSentence(QStringLiteral("%1 は開けません"), path),
                              failure.errorNumber == 0 ? notAFileReason(failure.detail) : reason);
        case FailureKind::ReadFailed:
            return withReason(
                fileSentence(QStringLiteral("%1 の読み込み中にエラーが発生しました"), path),
                reason);
        case FailureKind::EmptyFile:
            return fileSentence(QStringLiteral("%1 は空です（0 バイト）"), path);
        case FailureKind::NotAPicture:
            // Bytes of no format read go to the JPEG decoder: a file not named
            // as a JPEG is told it is no picture the tool reads.
            if (!path.isEmpty() && !platform::isJpegFileName(path)) {
                return fileSentence(QStringLiteral("%1 は読み込める画像ファイルではありません"),
                                    path);
            }
            // Reached for an empty path too, as there is then no file name to judge by.
            return fileSentence(QStringLiteral("%1 は JPEG ファイルではありません"), path);
        case FailureKind::BadPicture:
            // The format name becomes part of the pattern before the path goes in, so it must not
            // hold a marker such as %1 itself.
            return withReason(fileSentence(QStringLiteral("%1 は壊れているか読めない ") +
                                               failure.format + QStringLiteral(" ファイルです"),
                                           path),
                              failure.detail);
        case FailureKind::LibraryError:
            // The arg calls apply to the last literal alone, so the path already in the sentence
            // is not searched for markers. The code goes in before the detail because digits
            // cannot bring in a new marker. Format "JPEG", code 55 and detail "bad" end in "（JPEG
            // エラー #55: bad）".
            return fileSentence(QStringLiteral("%1 は壊れているか読めない ") + failure.format +
                                    QStringLiteral(" です"),
                                path) +
                   QStringLiteral("（") + failure.format +
                   QStringLiteral(" エラー #%1: %2）").arg(failure.libraryCode).arg(failure.detail);
        case FailureKind::TooManyScans:
            return fileSentence(
                QStringLiteral("%1 はスキャンが多すぎるため読み込みません（画像の大きさに比べて処理が多すぎる JPEG です）"),
                path);
        case FailureKind::SourceChanged:
            return fileSentence(
                QStringLiteral("%1 は読み込み中に変更されました（ほかのプログラムが書き込み中の可能性があります）"),
                path);
        case FailureKind::OutOfMemory:
            // Needs its own sentence without a path: the pattern with its marker emptied would
            // start at the particle を, with no object before it.
            return path.isEmpty()
                       ? QStringLiteral("メモリが足りません")
                       : fileSentence(QStringLiteral("%1 を変換するにはメモリが足りません"), path);
        case FailureKind::PictureTooLarge: {
            const QString sides = QStringLiteral("(%1 ピクセル)").arg(failure.detail);
            return path.isEmpty() ? QStringLiteral("画像が大きすぎます %1").arg(sides)
                                  : fileSentence(QStringLiteral("%1 の画像が大きすぎます ") + sides,
                                                 path);
        }
        case FailureKind::InvalidSize: {
            const QString sides = QStringLiteral("(%1 ピクセル)").arg(failure.detail);
            return path.isEmpty()
                       ? QStringLiteral("画像の大きさが不正です %1").arg(sides)
                       : fileSentence(QStringLiteral("%1 の画像の大きさが不正です ") + sides, path);
        }
        case FailureKind::DataCutShort:
            return withReason(fileSentence(QStringLiteral("%1 は途中で切れています"), path),
                              formatReason(failure));
        case FailureKind::BeyondLimits:
            return withReason(
                fileSentence(QStringLiteral("%1 は画像ライブラリの安全上の制限を超えています"),
                             path),
                formatReason(failure));
        case FailureKind::NoSize:
            return fileSentence(QStringLiteral("%1 は大きさが 0 のため変換できません"), path);
        case FailureKind::CannotCreate:
            return withReason(fileSentence(QStringLiteral("%1 を作成できません"), path), reason);
        case FailureKind::WriteFailed:
            return withReason(
                fileSentence(QStringLiteral("%1 の書き込み中にエラーが発生しました"), path),
                reason);
        case FailureKind::NotAnInteger:
            // A stored text, whatever it holds.
            return QStringLiteral("'%1' は整数ではありません").arg(platform::displayPath(failure.detail));
        case FailureKind::ScaleOutOfRange:
            // Only "%1" is a marker here; the other percent signs have no digit after them and
            // stay. Detail "250" reads "倍率 250% は 1～100% の範囲にありません".
            return QStringLiteral("倍率 %1% は 1～100% の範囲にありません")
                .arg(platform::displayPath(failure.detail));
        case FailureKind::ListFailed:
            return path.isEmpty() ? failure.detail
                                  : QStringLiteral("%1: %2").arg(platform::displayPath(path),
                                                                 failure.detail);
        case FailureKind::MissingSaveFolder:
            // Any other errno, or ENOTDIR without a path, gets the general sentence below, which
            // names no folder.
            if (failure.errorNumber == ENOTDIR && !path.isEmpty()) {
                return QStringLiteral("保存フォルダ %1 はフォルダではなくファイルです")
                    .arg(platform::displayPath(path));
            }
            return QStringLiteral("保存フォルダがありません！");
        case FailureKind::Unexpected:
            // Goes on to the general sentence after the switch. A kind without a case would end up
            // there too; as there is no default, compilers can warn about it.
            break;
    }
    const QString sentence =
        path.isEmpty()
            ? QStringLiteral("予期しないエラーが発生しました")
            : fileSentence(QStringLiteral("%1 の変換中に予期しないエラーが発生しました"), path);
    return failure.detail.isEmpty() ? sentence : sentence + QStringLiteral(": ") + failure.detail;
}

}  // namespace kobaru
