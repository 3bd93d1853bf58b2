// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace kobaru {

// What "kobaru --help" or "kobaru --version" prints, when one of them is
// among the arguments: the answer needs no display, so it is given before
// the application (and its connection to a display) exists.
std::optional<QString> commandLineAnswer(int argc, const char* const* argv);

// The application's name, version, icon (the icon theme's "kobaru", else
// the pictures built into the program) and desktop file name, so that docks
// and task switchers match the windows to the menu entry.
void setApplicationIdentity();

}  // namespace kobaru
