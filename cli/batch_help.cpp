// SPDX-License-Identifier: GPL-3.0-or-later
// kobaru-batch's --help and --version: the option list is made from the
// table of conversion options between the run's own options.
#include "cli/batch_arguments.h"

#include "kobaru_version.h"
#include "settings/conversion_options.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace kobaru::cli {
namespace {

// How wide a terminal shows `text`: the Japanese characters take two columns.
qsizetype shownWidth(const QString& text) {
    // Counts UTF-16 units, not bytes: ASCII is one column, anything else two. "--preset 名前" is 9 +
    // 2 x 2 = 13 columns wide.
    qsizetype width = 0;
    for (const QChar c : text) {
        width += c.unicode() < 0x80 ? 1 : 2;
    }
    return width;
}

// One entry of --help's option list: the option's names and its value's
// word in the first column, then its text, line by line.
QString helpEntry(const QString& column, const QString& help) {
    // Counted from after the entry's indent of two spaces, so the text itself starts 26 columns
    // in.
    constexpr qsizetype kTextColumn = 24;
    // The help texts carry their own line breaks; nothing here wraps a long line. split() gives at
    // least one item even for an empty text, so first() below has something to return.
    const QStringList lines = help.split(u'\n');
    // The gap fills the first column up to 24: "--preset 名前" (13 wide) gets 11 spaces. A column
    // wider than 22 still gets two, which pushes its text to the right instead of gluing it to the
    // option.
    QString entry = QStringLiteral("  ") + column +
                    QString(std::max<qsizetype>(2, kTextColumn - shownWidth(column)), u' ') +
                    lines.first() + u'\n';
    // Later lines have no option beside them, so they are indented by the full 26 columns to line
    // up with the first one.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        entry += QString(kTextColumn + 2, u' ') + lines[i] + u'\n';
    }
    return entry;
}

// Plain pointers to UTF-8 text, so that the table can be constexpr; helpEntries() turns them into
// QString. The column is more than display text: optionSpellings() reads the options' spellings
// out of it, so they must be separated by commas or spaces.
struct RunOptionHelp {
    const char* column;
    const char* help;
};

// The options of the run itself, after the conversion options in --help.
constexpr RunOptionHelp kRunOptionsHelp[] = {
    {"--overwrite 方法",
     "同名のファイルがあるとき: ask（確認する）, all（全て上書）,\n"
     "none（上書しない）。既定は端末なら ask、それ以外は none"},
    {"--replace-sources",
     "変換後のファイルが変換する画像そのもの（付加文字が空で\n"
     "保存フォルダが元のフォルダのときなど）になる場合も\n"
     "置き換える。指定しないと、元の画像は上書きの方法に\n"
     "かかわらず置き換えず、ask なら別の確認をします"},
    {"--jobs N", "同時に変換するファイル数（既定はプロセッサの数）"},
    {"--preset 名前",
     "保存したプリセットの設定を読み込み、ほかのオプションを\n"
     "その上に適用する（オプションの順序によらず）"},
    {"--save-preset 名前",
     "指定した変換オプションをプリセットとして保存する\n"
     "（-o とファイルがなければ保存だけして終了）"},
    {"-r, --recursive",
     "フォルダのサブフォルダの画像も変換し、保存先に\n"
     "同じフォルダ構成で書き出す（隠しフォルダと、\n"
     "フォルダへのシンボリックリンクはたどりません）"},
    {"--files-from 一覧",
     "変換するファイルまたはフォルダを一覧から読む（1 行に 1 つ、\n"
     "- は標準入力）"},
    {"-0, --null", "一覧の区切りを改行ではなく NUL 文字にする（find -print0）"},
    {"-v, --verbose", "上書しなかったファイルの名前も表示する"},
    {"-h, --help", "この説明を表示する"},
    {"--version", "バージョンを表示する"},
};

// Both the printed list and optionSpellings() are made from these entries, so an option added to
// either table turns up in both.
struct HelpEntry {
    QString column;  // the option's names and its value's word
    QString text;
};

// --help's option list: the save folder, the conversion options, the run's.
std::vector<HelpEntry> helpEntries() {
    // The order of the pushes is the order of --help and of optionSpellings().
    std::vector<HelpEntry> entries{{QStringLiteral("-o, --output フォルダ"),
                                    QStringLiteral("変換したファイルの保存フォルダ（必須）")}};
    for (const ConversionOption& option : conversionOptions()) {
        QString column = option.commandLine;
        // An empty argument marks an option without a value, which gets no trailing space. The
        // first character is read directly, so `argument` must point to a string, never be null.
        if (*option.argument != 0) {
            column += u' ' + QString::fromUtf8(option.argument);
        }
        entries.push_back({column, QString::fromUtf8(option.help)});
    }
    for (const RunOptionHelp& option : kRunOptionsHelp) {
        entries.push_back({QString::fromUtf8(option.column), QString::fromUtf8(option.help)});
    }
    return entries;
}

QString optionsHelp() {
    QString text;
    for (const HelpEntry& entry : helpEntries()) {
        text += helpEntry(entry.column, entry.text);
    }
    return text;
}

}  // namespace

QString usageText() {
    // The option list stands between two fixed texts. These repeat in words what other code
    // decides, such as exit code 2 from main() for usage errors and for files with the same output
    // name, so a change there needs a change here too.
    return QStringLiteral(
               "使い方: kobaru-batch -o 保存フォルダ [オプション] ファイル|フォルダ...\n"
               "        kobaru-batch -o 保存フォルダ [オプション] --files-from 一覧\n"
               "\n"
               "画像をまとめて縮小・拡大し、JPEG ファイルとして保存フォルダに書き出します。\n"
               "読める形式: JPEG, HEIC/HEIF, AVIF, PNG, WebP, TIFF, GIF, BMP（透明な部分は白、\n"
               "アニメーションは最初のコマ）。フォルダを指定すると、その中のこれらの拡張子\n"
               "（.jpg .jpeg .jpe .heic .heif .hif .avif .png .webp .tif .tiff .gif .bmp、\n"
               "大文字小文字を問わない）のファイルをすべて変換します。\n"
               "新しいファイル名は元の名前＋付加文字＋拡張子（JPEG 以外は .jpg）です。\n"
               "IMG_1.HEIC と IMG_1.jpg のように変換後の名前が同じになるファイルがあると、\n"
               "変換を始める前にそれらを表示して終了します（終了コード 2）。\n"
               "--overwrite all を指定すると、一覧で後のファイルが先のファイルを上書きします。\n"
               "\n"
               "オプション:\n") +
           optionsHelp() +
           QStringLiteral(
               "\n"
               "サイズの指定は --side と --size、--fit、--scale のどれか 1 つです。別の指定を\n"
        "一緒に使う（--scale 50 --side long など）と使い方の誤りです。コマンドラインの\n"
        "サイズの指定は、プリセットのサイズの指定をすべて置き換えます。--side か --size\n"
        "の片方だけなら、もう一方はプリセットの値（プリセットが --fit か --scale なら\n"
        "既定の long と 160）です。\n"
        "--scale のほかは、変換後の縦横とも 8 ピクセル以上です（細長い画像の短い辺も\n"
        "8 ピクセルにします）。--no-enlarge で元のサイズのまま保存する画像は除きます。\n"
        "\n"
        "読めない・変換できないファイルがあっても残りのファイルを変換し、終了時に\n"
        "理由とともに 1 行ずつ表示します。保存フォルダがない・書き込めない、ディスクが\n"
        "いっぱいなど、変換全体に関わるエラーではその場で中止します。\n"
        "終了時に、中止したときはそのことと変換しなかったファイル数、書き出し・\n"
        "スキップ・失敗したファイル数、変換前後の合計サイズとかかった時間を\n"
        "標準エラー出力に表示します。\n"
        "\n"
        "途中で切れている画像は欠けた部分を補って書き出し、別に数えて名前を表示します。\n"
        "\n"
        "終了コード: 0 正常終了または「全て中止」、1 変換の失敗、途中で切れた画像、\n"
        "            読めないフォルダ、置き換えなかった元の画像（--overwrite all で\n"
        "            --replace-sources なし）、Ctrl+C（変換中のファイルもすぐ止めます）\n"
        "            または確認への Ctrl+D による中止、2 使い方の誤り、\n"
        "            変換後の名前が同じになるファイル\n");
}

QStringList optionSpellings() {
    QStringList spellings;
    for (const HelpEntry& entry : helpEntries()) {
        // Only the columns are searched: an option mentioned in a help text, such as -o under
        // --save-preset, is not listed a second time. "-r, --recursive" splits into "-r" and
        // "--recursive", since a comma and the space after it count as one separator.
        for (const QString& word :
             entry.column.split(QRegularExpression(QStringLiteral("[, ]+")))) {
            // Drops the value's word: "-o, --output フォルダ" leaves "-o" and "--output". A value word
            // must therefore not begin with a dash in the tables.
            if (word.startsWith(u'-')) {
                spellings.append(word);
            }
        }
    }
    return spellings;
}

QString versionText() {
    // No line break at the end, as main() prints this with printLine(), which adds one;
    // usageText() ends its last line itself.
    return QStringLiteral("kobaru-batch ") + QLatin1String(kVersion);
}

}  // namespace kobaru::cli
