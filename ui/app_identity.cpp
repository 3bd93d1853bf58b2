// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app_identity.h"

#include "kobaru_version.h"

#include <QApplication>
#include <QIcon>

#include <cstring>

// Answers the two informational options and gives the application its name, version and icon. The
// answer is plain text worked out from the arguments alone, while the identity is set through Qt's
// application classes. The built-in icons are registered first, because the ":/kobaru/" paths are
// looked up among the registered resources. That registration stands outside the namespace since
// Q_INIT_RESOURCE does not work inside one.
static void initIconResources() {
    Q_INIT_RESOURCE(kobaru_icons);
}

namespace kobaru {

// The first matching argument decides: "--help --version" prints the help. Only exact spellings
// match, and argv[0] is skipped.
std::optional<QString> commandLineAnswer(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            return QStringLiteral("kobaru ") + QLatin1String(kVersion) + u'\n';
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            return QStringLiteral(
                "使い方: kobaru [フォルダ | 画像ファイル ...]\n"
                "\n"
                "画像をまとめて縮小・拡大し JPEG で保存するウィンドウを開きます。\n"
                "JPEG, HEIC/HEIF, AVIF, PNG, WebP, TIFF, GIF, BMP を読めます。\n"
                "フォルダを指定するとその中の画像ファイルを、画像ファイルを\n"
                "指定するとそのファイルを一覧に入れます。\n"
                "\n"
                "  --help     この説明を表示する\n"
                "  --version  バージョンを表示する\n"
                "\n"
                "コマンドラインで変換するには kobaru-batch を使います。\n");
        }
    }
    return std::nullopt;
}

void setApplicationIdentity() {
    initIconResources();
    QApplication::setApplicationName(QStringLiteral("Kobaru"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QIcon pictures;
    for (const int size : {32, 48, 128}) {
        pictures.addFile(QStringLiteral(":/kobaru/kobaru-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kobaru"), pictures));
}

}  // namespace kobaru
