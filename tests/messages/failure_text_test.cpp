// SPDX-License-Identifier: GPL-3.0-or-later
// What the user reads for each failure: the cause in words, the file named
// exactly once.
#include "messages/failure_text.h"

#include "qstring_printer.h"

#include <cerrno>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

// Each case builds a Failure by hand or through badPicture, libraryError, pictureFailure and
// withPath, and compares the whole Japanese sentence from failureText with the expected one. No
// file is opened, so the paths need not exist. Because the match is exact, a doubled path, a stray
// newline or a changed bracket fails the case. The sentence depends on the kind, then on the error
// number, the detail text and, for NotAPicture, the file's extension.
TEST(FailureText, SaysWhatWentWrongAndWhyNamingTheFileOnce) {
    // The path in a Failure is that of the file the step failed on: the source for opening,
    // reading and decoding, the output for creating and writing.
    const QString in = u"/photos/IMG_0001.jpg"_s;
    const QString out = u"/out/IMG_0001-s.jpg"_s;
    struct Case {
        // Filled by position: kind, path, errno value, a library's own error number, detail text.
        // Trailing members may be left out, so {FailureKind::OutOfMemory} has no path and expects
        // the short sentence that names no file.
        Failure failure;
        QString expected;
    };
    // An errno value adds its reason in brackets only where there are words for it: ENOSPC gives
    // one, while 0 and EINVAL leave the sentence bare. ENOTDIR reads differently by kind: part of
    // the path is no folder for CannotCreate, the save folder itself is a file for
    // MissingSaveFolder. Details are cleaned before they are shown: the newline after "CRC error"
    // goes, and the escape character in "1\x1b[2J" comes out as the four visible characters \x1b,
    // so it can't act on a terminal. A lone surrogate stands for one raw byte: 0xDC83 - 0xDC00 =
    // 0x83, shown as \x83.
    const Case cases[] = {
        {{FailureKind::EmptyFile, in}, u"ファイル /photos/IMG_0001.jpg は空です（0 バイト）"_s},
        {{FailureKind::NotAPicture, in, 0, 53, u"Not a JPEG file: starts with 0x89 0x50"_s},
         u"ファイル /photos/IMG_0001.jpg は JPEG ファイルではありません"_s},
        // Bytes of no format read, under another format's name.
        {{FailureKind::NotAPicture, u"/photos/scan.TIFF"_s, 0, 53, u"Not a JPEG file"_s},
         u"ファイル /photos/scan.TIFF は読み込める画像ファイルではありません"_s},
        {withPath(badPicture(u"PNG"_s, u"IHDR: CRC error\n"_s), u"/photos/shot.png"_s),
         u"ファイル /photos/shot.png は壊れているか読めない PNG ファイルです（IHDR: CRC error）"_s},
        {withPath(libraryError(u"JPEG"_s, 68, u"Premature end of JPEG file"_s), in),
         u"ファイル /photos/IMG_0001.jpg は壊れているか読めない JPEG です"
         u"（JPEG エラー #68: Premature end of JPEG file）"_s},
        // The library's format is named, whichever refused the picture.
        {withPath(libraryError(u"TIFF"_s, 3, u"Bad strip offset"_s), u"/photos/scan.tif"_s),
         u"ファイル /photos/scan.tif は壊れているか読めない TIFF です（TIFF エラー #3: Bad strip offset）"_s},
        {{FailureKind::CannotOpen, in, ENOENT},
         u"ファイル /photos/IMG_0001.jpg は開けません（見つかりません）"_s},
        {{FailureKind::CannotOpen, in, EACCES},
         u"ファイル /photos/IMG_0001.jpg は開けません（アクセスが許可されていません）"_s},
        {{FailureKind::CannotOpen, in, EBUSY},
         u"ファイル /photos/IMG_0001.jpg は開けません（他のプログラムが書き込み中です）"_s},
        {{FailureKind::CannotOpen, in, 0}, u"ファイル /photos/IMG_0001.jpg は開けません"_s},
        {{FailureKind::ReadFailed, in, EIO},
         u"ファイル /photos/IMG_0001.jpg の読み込み中にエラーが発生しました"
         u"（入出力エラーが発生しました）"_s},
        {{FailureKind::WriteFailed, out, ENOSPC},
         u"ファイル /out/IMG_0001-s.jpg の書き込み中にエラーが発生しました（ディスクがいっぱいです）"_s},
        {{FailureKind::CannotCreate, out, ENOSPC},
         u"ファイル /out/IMG_0001-s.jpg を作成できません（ディスクがいっぱいです）"_s},
        {{FailureKind::CannotCreate, out, ENAMETOOLONG},
         u"ファイル /out/IMG_0001-s.jpg を作成できません（ファイル名が長すぎます）"_s},
        {{FailureKind::CannotCreate, out, EROFS},
         u"ファイル /out/IMG_0001-s.jpg を作成できません（読み取り専用の場所です）"_s},
        {{FailureKind::CannotCreate, out, EINVAL},
         u"ファイル /out/IMG_0001-s.jpg を作成できません"_s},
        {{FailureKind::OutOfMemory, in},
         u"ファイル /photos/IMG_0001.jpg を変換するにはメモリが足りません"_s},
        {{FailureKind::OutOfMemory}, u"メモリが足りません"_s},
        {{FailureKind::NoSize, in},
         u"ファイル /photos/IMG_0001.jpg は大きさが 0 のため変換できません"_s},
        {{FailureKind::NotAnInteger, {}, 0, 0, u"16a"_s}, u"'16a' は整数ではありません"_s},
        {{FailureKind::NotAnInteger, {}, 0, 0, u"1\x1b[2J"_s},
         u"'1\\x1b[2J' は整数ではありません"_s},
        {{FailureKind::MissingSaveFolder, u"/gone"_s}, u"保存フォルダがありません！"_s},
        {{FailureKind::CannotOpen, in, 0, 0, QString::fromUtf16(not_a_file::kNamedPipe)},
         u"ファイル /photos/IMG_0001.jpg は開けません（通常のファイルではなく名前付きパイプ（FIFO）です）"_s},
        {{FailureKind::CannotOpen, in, 0, 0, QString::fromUtf16(not_a_file::kFolder)},
         u"ファイル /photos/IMG_0001.jpg は開けません（ファイルではなくフォルダです）"_s},
        {{FailureKind::CannotCreate, out, ENOTDIR},
         u"ファイル /out/IMG_0001-s.jpg を作成できません（パスの途中にフォルダではないものがあります）"_s},
        {{FailureKind::MissingSaveFolder, u"/out"_s, ENOTDIR},
         u"保存フォルダ /out はフォルダではなくファイルです"_s},
        {{FailureKind::InvalidSize, in, 0, 0, u"-100 × 100"_s},
         u"ファイル /photos/IMG_0001.jpg の画像の大きさが不正です (-100 × 100 ピクセル)"_s},
        {withPath(pictureFailure(FailureKind::DataCutShort, u"PNG"_s, u"needs 2 MB, holds 12"_s),
                  u"/photos/shot.png"_s),
         u"ファイル /photos/shot.png は途中で切れています（PNG: needs 2 MB, holds 12）"_s},
        {withPath(
             pictureFailure(FailureKind::BeyondLimits, u"HEIF"_s, u"Security limit exceeded"_s),
             u"/photos/IMG_0001.heic"_s),
         u"ファイル /photos/IMG_0001.heic は画像ライブラリの安全上の制限を超えています"
         u"（HEIF: Security limit exceeded）"_s},
        {{FailureKind::Unexpected, in, 0, 0, u"index out of range"_s},
         u"ファイル /photos/IMG_0001.jpg の変換中に予期しないエラーが発生しました: index out of range"_s},
        {{FailureKind::Unexpected}, u"予期しないエラーが発生しました"_s},
        // A name from an old camera card that is not UTF-8 shows its bytes.
        {{FailureKind::EmptyFile, u"/photos/\xDC83\xDC81.jpg"_s},
         u"ファイル /photos/\\x83\\x81.jpg は空です（0 バイト）"_s},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT, so one wrong sentence doesn't hide the cases after it.
        EXPECT_EQ(failureText(c.failure), c.expected);
    }
}

}  // namespace
}  // namespace kobaru
