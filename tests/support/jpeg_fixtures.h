// SPDX-License-Identifier: GPL-3.0-or-later
/* Writes JPEG files the product never writes itself (grayscale, CMYK), for
 * the tests. Plain C around libjpeg, like the product's codec. */
#ifndef KOBARU_TEST_JPEG_FIXTURES_H
#define KOBARU_TEST_JPEG_FIXTURES_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum FixtureColor { FIXTURE_GRAY = 1, FIXTURE_RGB = 3, FIXTURE_CMYK = 4 };

/* `pixels` holds `color` bytes a pixel, rows top to bottom. Returns a
 * malloc'ed buffer (free with free) or NULL on failure. For CMYK the library
 * writes the Adobe marker, whose convention is inverted ink values. */
unsigned char* fixture_encode(const unsigned char* pixels, int width, int height, int color,
                              int quality, int progressive, int adobe_marker, unsigned long* size);

#ifdef __cplusplus
}
#endif

#endif
