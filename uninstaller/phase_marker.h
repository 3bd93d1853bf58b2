// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>
#include <QPixmap>

namespace qbuninst {

enum class MarkerState {
    Pending,  // empty
    Current,  // an arrow pointing right
    Done,     // a check mark
};

// The 11 × 8 pixel picture of a phase marker: dark red with a shadow in the
// palette's 3-D shadow colour, on the button face colour.
QPixmap markerPicture(MarkerState state, const QPalette& palette);

}  // namespace qbuninst
