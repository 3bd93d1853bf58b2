// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ICC profiles for the tests, made with littleCMS (never copied from
// elsewhere), and littleCMS's own conversion to compare with.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace kobaru::testing {

// A printer-like CMYK profile: its inks are deliberately unlike the plain
// ink formula (cyan is a greenish blue, black is not neutral), so a decode
// that ignores the profile shows.
QByteArray cmykProfile();
// Grey with a linear (gamma 1.0) tone curve: mid grey is far lighter in sRGB.
QByteArray linearGrayProfile();
// A wide-gamut RGB profile (ProPhoto primaries, gamma 1.8).
QByteArray wideGamutProfile();

// The sRGB pixels littleCMS makes of `pixels` (of `channels` bytes each:
// 1 grey, 3 RGB, 4 CMYK, inverted ink when `invertedCmyk`) described by
// `profile`, relative colorimetric with black-point compensation.
std::vector<std::uint8_t> littleCmsToSrgb(const QByteArray& profile,
                                          const std::vector<std::uint8_t>& pixels, int channels,
                                          bool invertedCmyk = false);

// The data colour space of a profile as littleCMS reads it ("RGB ", "GRAY",
// "CMYK"), or "" when it cannot.
QByteArray profileColourSpace(const QByteArray& profile);

}  // namespace kobaru::testing
