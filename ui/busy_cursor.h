// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace kobaru {

// The whole application's cursor while an operation works, set back however
// the operation ends.
class BusyCursor {
  public:
    explicit BusyCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace kobaru
