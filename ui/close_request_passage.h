// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace kobaru {

// Qt drops the window manager's close request (the close box, Alt+F4) for a
// window that a modal dialog blocks before any event is made, so such a
// window never learns of it. While a passage is alive, the request for its
// window reaches the window as the close event it would get were nothing
// blocking it, and the window decides what closing means then. Passages are
// opened and closed on the interface thread, the innermost last.
class CloseRequestPassage {
  public:
    explicit CloseRequestPassage(QWidget* window);
    ~CloseRequestPassage();
    CloseRequestPassage(const CloseRequestPassage&) = delete;
    CloseRequestPassage& operator=(const CloseRequestPassage&) = delete;
};

}  // namespace kobaru
