// SPDX-License-Identifier: GPL-3.0-or-later
// Makes kobaru-batch's bash completion from its template and the table of
// conversion options, so that an option completes as the parser reads it:
//
//   make_completion TEMPLATE OUTPUT
#include "cli/batch_arguments.h"
#include "settings/conversion_options.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

using namespace kobaru;

// The values the completion offers for the option: its choices, or the
// numbers of a short range.
QStringList offeredValues(const ConversionOption& option) {
    QStringList values;
    // A SizeSide option offers its choice words like a Choice; the numbers it may also take are
    // not listed.
    if (option.kind == OptionKind::Choice || option.kind == OptionKind::SizeSide) {
        for (const OptionChoice& choice : option.choices) {
            values.append(QString::fromLatin1(choice.word));
        }
    } else if (option.kind == OptionKind::Integer && option.most - option.least < 10) {
        // Both ends are offered: 1 to 10 differ by 9 and give ten numbers, while 0 to 10 differ by
        // 10 and give none.
        for (int value = option.least; value <= option.most; ++value) {
            values.append(QString::number(value));
        }
    }
    return values;
}

// One bash case branch for each option that has offered values, in table order. freeValueOptions()
// takes the remaining options that have an argument.
QString choiceCases() {
    QString cases;
    for (const ConversionOption& option : conversionOptions()) {
        const QStringList values = offeredValues(option);
        if (!values.isEmpty()) {
            // The two-argument arg() fills both places in one pass, so a percent sign in an
            // inserted text is not read as a marker.
            cases += QStringLiteral(
                         "        %1)\n"
                         "            COMPREPLY=($(compgen -W '%2' -- \"$cur\"))\n"
                         "            return\n"
                         "            ;;\n")
                         .arg(option.commandLine, values.join(u' '));
        }
    }
    cases.chop(1);  // the template ends the line
    return cases;
}

QString freeValueOptions() {
    QStringList names;
    for (const ConversionOption& option : conversionOptions()) {
        // An empty argument text leaves the option out. The first character is read directly, so
        // the pointer must not be null.
        if (*option.argument != 0 && offeredValues(option).isEmpty()) {
            names.append(option.commandLine);
        }
    }
    return names.join(QStringLiteral(" | "));
}

// The option words, wrapped as the template's other lines are.
QString optionWords() {
    constexpr qsizetype kWidth = 78;
    constexpr qsizetype kFirstColumn = 35;  // "        COMPREPLY=($(compgen -W '"
    const QString indent(12, u' ');
    QString words;
    // Counts the characters already on the line. From 35, a first word of 10 gives 45; a next word
    // of 32 just fits (45 + 1 + 32 = 78), while one of 33 wraps and leaves the column at 12 + 33 =
    // 45.
    qsizetype column = kFirstColumn;
    for (const QString& word : cli::optionSpellings()) {
        if (!words.isEmpty()) {
            if (column + 1 + word.size() > kWidth) {
                words += u'\n' + indent;
                column = indent.size();
            } else {
                words += u' ';
                ++column;
            }
        }
        words += word;
        column += word.size();
    }
    return words;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_completion TEMPLATE OUTPUT\n", stderr);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_completion: cannot read %s\n", argv[1]);
        return 1;
    }
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("@CHOICE_CASES@"), choiceCases());
    text.replace(QStringLiteral("@FREE_VALUE_OPTIONS@"), freeValueOptions());
    text.replace(QStringLiteral("@OPTION_WORDS@"), optionWords());
    QFile out(QString::fromLocal8Bit(argv[2]));
    // The output is truncated only after the template has been read, so an unreadable template
    // leaves an old output alone. flush() brings out errors of buffered data while they can still
    // set the exit code.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text.toUtf8()) < 0 ||
        !out.flush()) {
        std::fprintf(stderr, "make_completion: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
