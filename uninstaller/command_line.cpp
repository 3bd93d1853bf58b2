// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/command_line.h"

namespace qbuninst {

// Flattens the arguments into one text, whose first two characters then choose the start mode. An
// empty list gives an empty text and so the advice.
QString argumentText(const QStringList& arguments) {
    QString text = arguments.mid(1).join(u' ');
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks) == u' ') {
        ++blanks;
    }
    return text.mid(blanks);
}

StartRequest parseArgumentText(const QString& text) {
    if (text.startsWith(QStringLiteral("/s"))) {
        return {StartMode::FirstStage, {}};
    }
    if (text.startsWith(QStringLiteral("/u"))) {
        // "/u/tmp/a b" gives "/tmp/a b"; a blank right after "/u" would stay in the path.
        return {StartMode::SecondStage, text.mid(2)};
    }
    return {};
}

}  // namespace qbuninst
