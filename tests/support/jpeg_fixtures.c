// SPDX-License-Identifier: GPL-3.0-or-later
#include "jpeg_fixtures.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

#include <jpeglib.h>

// Compresses raw pixels to a JPEG in memory with libjpeg, turning its fatal errors into a NULL
// return. The error manager and the jump target share one struct, with the manager first, so the
// handler can cast the pointer libjpeg holds back to the whole struct.
typedef struct {
    struct jpeg_error_mgr pub;
    jmp_buf jump;
} FixtureError;

static void fixture_error_exit(j_common_ptr cinfo) {
    longjmp(((FixtureError*)cinfo->err)->jump, 1);
}

unsigned char* fixture_encode(const unsigned char* pixels, int width, int height, int color,
                              int quality, int progressive, int adobe_marker, unsigned long* size) {
    struct jpeg_compress_struct cinfo;
    FixtureError err;
    unsigned char* out = NULL;

    *size = 0;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = fixture_error_exit;
    // Has to be set before the first libjpeg call that can fail, as the handler jumps here.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(out);
        return NULL;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, size);
    cinfo.image_width = (JDIMENSION)width;
    cinfo.image_height = (JDIMENSION)height;
    cinfo.input_components = color;
    cinfo.in_color_space = color == FIXTURE_GRAY  ? JCS_GRAYSCALE
                           : color == FIXTURE_RGB ? JCS_RGB
                                                  : JCS_CMYK;
    // The defaults follow from in_color_space and overwrite the other settings, so the marker,
    // quality and progressive choices come after.
    jpeg_set_defaults(&cinfo);
    if (color == FIXTURE_CMYK) {
        cinfo.write_Adobe_marker = adobe_marker ? TRUE : FALSE;
    }
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are packed without padding: row 2 of a 10-pixel-wide RGB picture starts at byte 60.
        JSAMPROW row =
            (JSAMPROW)(pixels + (size_t)cinfo.next_scanline * (size_t)width * (size_t)color);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return out;
}
