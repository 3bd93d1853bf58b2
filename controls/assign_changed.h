// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kobaru {

// Stores `value` in `field` and tells whether that changed anything: a
// setting set to what it already is has no effects.
template <typename T>
bool assignChanged(T& field, const T& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

}  // namespace kobaru
