// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/command_line.h"

#include <QtGlobal>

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

bool asksForHelp(const QStringList& arguments) {
    return arguments.mid(1).contains(QStringLiteral("--help"));
}

bool windowsCanShow(const QString& platform, const QString& display,
                    const QString& waylandDisplay) {
    if (platform.trimmed().isEmpty()) {
        return !display.isEmpty() || !waylandDisplay.isEmpty();
    }
    // A list ("wayland;xcb") is tried in order; a platform's options follow
    // a colon.
    for (const QString& entry : platform.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name == QLatin1String("xcb") ? !display.isEmpty()
            : name.startsWith(QLatin1String("wayland")) ? !waylandDisplay.isEmpty()
                                                        : true) {
            return true;
        }
    }
    return false;
}

bool windowsCanShowHere() {
    return windowsCanShow(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
                          qEnvironmentVariable("WAYLAND_DISPLAY"));
}

}  // namespace qbuninst
