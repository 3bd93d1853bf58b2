// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFlags>

namespace kobaru {

// Horizontal placement of the marks and the number inside the field.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Vertical placement of the line inside the field.
enum TVertAlignment { taTopJustify, taBottomJustify, taVCenter };

enum TBorderStyle { bsNone, bsSingle };

enum TSaNumEditOption {
    eoMinusOnly = 0x01,      // a lone "-" survives leaving the field
    eoArrowUp = 0x02,        // with ArrowFocusMove, Up focuses the previous control
    eoArrowDown = 0x04,      // with ArrowFocusMove, Down focuses the next control
    eoAutoWidthSize = 0x08,  // with AutoSize, the preferred width fits the widest value
    eoORInputStop = 0x10,    // typing that would overflow the field is refused
};
Q_DECLARE_FLAGS(TSaNumEditOptions, TSaNumEditOption)

}  // namespace kobaru

Q_DECLARE_OPERATORS_FOR_FLAGS(kobaru::TSaNumEditOptions)
