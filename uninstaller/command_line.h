// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace qbuninst {

enum class StartMode {
    FirstStage,   // "/s": started by the system's uninstall entry
    SecondStage,  // "/u" + data file: the temporary copy
    Advice,       // anything else: tell the user where to uninstall from
};

struct StartRequest {
    StartMode mode = StartMode::Advice;
    QString dataFile;  // second stage only
};

// The argument text: the arguments after the program name joined by single
// blanks, without the blanks that follow the program name.
QString argumentText(const QStringList& arguments);

// "/s…" first stage; "/u" + path second stage (the whole rest is the path,
// blanks included); anything else, and "/S" or "/U", the advice.
StartRequest parseArgumentText(const QString& text);

// Whether "--help" is among the arguments after the program name.
bool asksForHelp(const QStringList& arguments);

// Whether windows can be shown: a display to connect to (X11's `display`,
// Wayland's `waylandDisplay`), or a Qt platform chosen (`platform`) that
// needs none, such as "offscreen". Without, a QApplication would abort.
bool windowsCanShow(const QString& platform, const QString& display,
                    const QString& waylandDisplay);
// The same for this process's environment.
bool windowsCanShowHere();

}  // namespace qbuninst
