// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace qbuninst {

// Opens the window growing from its centre over 200 ms and activates it,
// where the platform can show that (X11); elsewhere nothing happens. The
// caller shows the window normally afterwards in both cases.
void AnimateOpen(QWidget& window);

}  // namespace qbuninst
