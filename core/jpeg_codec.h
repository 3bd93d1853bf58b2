/* The calls into libjpeg. Every setjmp/longjmp of the library's error
 * handling stays inside these plain C functions, so no C++ object ever lives
 * across a longjmp. Each function answers 1 on success and 0 on failure,
 * with the library's message code in the status. */
#ifndef KOBARU_JPEG_CODEC_H
#define KOBARU_JPEG_CODEC_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KobaruJpegStatus {
    int msg_code;      /* libjpeg's code of the error that ended the call */
    int out_of_memory; /* the error was the library running out of memory */
} KobaruJpegStatus;

typedef struct KobaruDecodeOptions {
    int scale_denom;          /* 1, 2, 4 or 8 */
    int block_smoothing;      /* do_block_smoothing */
    int best_speed;           /* fast integer transform, ordered dither, one pass */
    unsigned long max_memory; /* the library's memory limit; 0 leaves its default */
} KobaruDecodeOptions;

typedef struct KobaruJpegHeader {
    int image_width; /* as the header gives them */
    int image_height;
    int output_width; /* at the requested scale */
    int output_height;
    int palette_output; /* grayscale: 8-bit indices into a palette of grays */
    int num_components; /* in the file */
    int progressive;    /* several scans */
} KobaruJpegHeader;

int kobaru_jpeg_read_header(const unsigned char* data, size_t size,
                            const KobaruDecodeOptions* options, KobaruJpegHeader* header,
                            KobaruJpegStatus* status);

/* Decodes into `pixels`, rows top to bottom with no padding: three bytes a
 * pixel (R, G, B), or one index a pixel when the header said palette_output,
 * in which case `palette` (256 entries of R, G, B) and `palette_count` are
 * filled. The output size must be the one kobaru_jpeg_read_header gave. */
int kobaru_jpeg_decode(const unsigned char* data, size_t size, const KobaruDecodeOptions* options,
                       int expected_width, int expected_height, unsigned char* pixels,
                       unsigned char* palette, int* palette_count, KobaruJpegStatus* status);

/* Encodes three-byte RGB rows. On success *out holds a buffer of *out_size
 * bytes that the caller frees with kobaru_jpeg_free. */
int kobaru_jpeg_encode(const unsigned char* rgb, int width, int height, int quality,
                       int progressive, unsigned char** out, unsigned long* out_size,
                       KobaruJpegStatus* status);

void kobaru_jpeg_free(unsigned char* buffer);

#ifdef __cplusplus
}
#endif

#endif
