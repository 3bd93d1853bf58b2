// SPDX-License-Identifier: GPL-3.0-or-later
/* The calls into libjpeg. Every setjmp/longjmp of the library's error
 * handling stays inside these plain C functions, so no C++ object ever lives
 * across a longjmp. A decoder is an object of its own, driven call by call
 * (each call sets its own jump point), so that a picture can be decoded a few
 * rows at a time. Calls answer 1 on success and 0 on failure, with the
 * library's message code in the status. */
#ifndef KOBARU_JPEG_CODEC_H
#define KOBARU_JPEG_CODEC_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KobaruJpegStatus {
    int msg_code;      /* libjpeg's code of the error that ended the call */
    int out_of_memory; /* the error was the library running out of memory */
    int stopped;       /* the caller's stop request ended the decode */
    int not_jpeg;      /* the data does not start with a JPEG's SOI marker */
    int too_much_work; /* the scans ask for more work than the picture's size allows */
    char message[200]; /* the library's own words for the error (JMSG_LENGTH_MAX) */
} KobaruJpegStatus;

typedef struct KobaruDecodeOptions {
    int scale_denom;          /* 1, 2, 4 or 8 */
    int block_smoothing;      /* do_block_smoothing */
    int best_speed;           /* fast integer transform, ordered dither, one pass */
    unsigned long max_memory; /* the library's memory limit; 0 leaves its default */
    int save_markers;         /* keep the APP1, APP2 and APP13 markers */
    int max_scans;            /* more scans than this fail the decode; 0: no limit */
    /* The scans may ask for at most this many times the work of one full
     * pass over the picture (kobaru_jpeg_scan_work); 0: no limit. */
    int max_scan_passes;
    int planes;               /* a YCbCr file's planes as stored (KOBARU_PLANES_*), not RGB */
    /* Asked now and then while decoding; answering non-zero ends the decode
     * as failed, with `stopped` set. May be NULL. */
    int (*should_stop)(void* context);
    void* stop_context;
    /* Called (from the decoding thread) when the data ends before the
     * picture does and the library fills in the rest. May be NULL. */
    void (*data_ended)(void* context);
    void* data_ended_context;
} KobaruDecodeOptions;

/* The work a scan asks for, in coefficients: for each block of each
 * component it covers, the coefficients of its band (Ss to Se) and 8 more
 * for visiting the block at all, so that a scan of one coefficient is not
 * free. A full pass over a picture of `blocks` blocks is blocks * 72; the
 * decode of a file whose scans ask for more than max_scan_passes such
 * passes fails with too_much_work before the scan that goes beyond. */
unsigned long long kobaru_jpeg_scan_work(unsigned long long blocks, int ss, int se);
#define KOBARU_JPEG_BLOCK_VISIT 8

/* What rows a YCbCr file gives instead of RGB: its Y plane alone (one byte a
 * pixel, the colour planes neither transformed nor upsampled), or its three
 * planes upsampled (Y, Cb, Cr a pixel). */
enum { KOBARU_PLANES_NONE = 0, KOBARU_PLANES_LUMA = 1, KOBARU_PLANES_ALL = 2 };

typedef struct KobaruJpegHeader {
    int image_width; /* as the header gives them */
    int image_height;
    int output_width; /* at the requested scale */
    int output_height;
    int palette_output; /* grayscale: 8-bit indices into a palette of grays */
    int num_components; /* in the file */
    int progressive;    /* several scans */
    int cmyk;           /* CMYK or YCCK: decoded as ink values */
    int inverted_cmyk;  /* the Adobe marker: ink values stored inverted */
    int band_height;    /* output rows of one row of MCUs, at the requested scale */
    int ycc;            /* three components stored as YCbCr */
} KobaruJpegHeader;

typedef struct KobaruJpegDecoder KobaruJpegDecoder;

/* Reads the header of `size` bytes at `data` (which must stay valid until the
 * decoder is closed) and sets the decoding parameters. NULL on failure. */
KobaruJpegDecoder* kobaru_jpeg_decoder_open(const unsigned char* data, size_t size,
                                            const KobaruDecodeOptions* options,
                                            KobaruJpegHeader* header, KobaruJpegStatus* status);

/* Real files carry a few metadata markers; an ICC profile, the largest kind,
 * takes at most 255 of them (about 16 MB). Past either bound, and without a
 * payload, markers are not saved, so a file of nothing but markers costs
 * neither memory nor time. */
#define KOBARU_MAX_SAVED_MARKERS 1000
#define KOBARU_MAX_SAVED_MARKER_BYTES ((size_t)24 << 20)

/* The markers saved with save_markers, in file order: code (0xE1, 0xE2,
 * 0xED), payload and its length. `*cursor` starts NULL and is moved on to
 * the marker given; answers 0 past the last one. */
int kobaru_jpeg_decoder_next_marker(const KobaruJpegDecoder* decoder, const void** cursor,
                                    int* code, const unsigned char** data, unsigned int* length);

/* The ICC profile of the saved APP2 markers, joined in sequence order, in a
 * buffer the caller frees with kobaru_jpeg_free; 0 when there is none or its
 * markers are inconsistent. */
int kobaru_jpeg_decoder_icc_profile(KobaruJpegDecoder* decoder, unsigned char** profile,
                                    unsigned int* length);

/* Before start, for CMYK and YCCK files: `convert` turns each row of ink
 * values (four bytes a pixel, as stored) into R, G, B instead of the plain
 * ink formula. */
typedef void (*KobaruCmykConverter)(void* context, const unsigned char* cmyk, unsigned char* rgb,
                                    unsigned int width);
void kobaru_jpeg_decoder_convert_cmyk(KobaruJpegDecoder* decoder, KobaruCmykConverter convert,
                                      void* context);

/* The plain ink formula for CMYK without a profile, used by every reader of
 * ink pixels: each of R, G, B is (255 - ink) * (255 - black) / 255, rounded;
 * `inverted` for Adobe's convention (0 is full ink). */
void kobaru_cmyk_row_to_rgb(const unsigned char* cmyk, unsigned char* rgb, unsigned int width,
                            int inverted);

/* Starts decompressing (a progressive file is read whole here). The output
 * size is checked against the header's. */
int kobaru_jpeg_decoder_start(KobaruJpegDecoder* decoder, KobaruJpegStatus* status);

/* After start, for palette output: fills `palette` (256 entries of R, G, B)
 * and answers the number of entries. */
int kobaru_jpeg_decoder_palette(const KobaruJpegDecoder* decoder, unsigned char* palette);

/* Decodes the next rows into rows[0..count-1]: three bytes a pixel (R, G,
 * B), or one index a pixel for palette output. Answers the number of rows
 * written (at least 1 while rows remain), or -1 on failure. */
int kobaru_jpeg_decoder_read(KobaruJpegDecoder* decoder, unsigned char** rows, int count,
                             KobaruJpegStatus* status);

/* Passes over the next `count` rows without making them: the entropy-coded
 * data is still read, but nothing is transformed or converted. Answers how
 * many rows were passed over, or -1 on failure. For RGB and CMYK output only:
 * a dithered palette would come out otherwise than decoded row by row.
 * libjpeg-turbo 2.1 makes wrong rows of a file without vertical subsampling
 * when a pass that ended inside a band of MCUs (band_height rows) is followed
 * by another: every pass but the last must end on a band's edge. */
int kobaru_jpeg_decoder_skip(KobaruJpegDecoder* decoder, int count, KobaruJpegStatus* status);

/* After the last row: reads the rest of the file up to its end. */
int kobaru_jpeg_decoder_finish(KobaruJpegDecoder* decoder, KobaruJpegStatus* status);

void kobaru_jpeg_decoder_close(KobaruJpegDecoder* decoder);

/* A marker for the encoder to write: its code (0xE1 for APP1, ...) and payload. */
typedef struct KobaruJpegMarker {
    int code;
    const unsigned char* data;
    unsigned int length;
} KobaruJpegMarker;

/* An encoder of three-byte RGB rows, given one at a time: open, write every
 * row top to bottom, finish, close. After the JFIF marker come `markers` (may
 * be NULL) in their order, then `icc_profile` (may be NULL) as APP2 markers;
 * both are read during open only. */
typedef struct KobaruJpegEncoder KobaruJpegEncoder;

KobaruJpegEncoder* kobaru_jpeg_encoder_open(int width, int height, int quality, int progressive,
                                            const KobaruJpegMarker* markers, int marker_count,
                                            const unsigned char* icc_profile,
                                            unsigned int icc_length, KobaruJpegStatus* status);
int kobaru_jpeg_encoder_write(KobaruJpegEncoder* encoder, const unsigned char* row,
                              KobaruJpegStatus* status);
/* After the last row: *out holds the file's *out_size bytes, which the
 * caller frees with kobaru_jpeg_free. */
int kobaru_jpeg_encoder_finish(KobaruJpegEncoder* encoder, unsigned char** out,
                               unsigned long* out_size, KobaruJpegStatus* status);
void kobaru_jpeg_encoder_close(KobaruJpegEncoder* encoder);

void kobaru_jpeg_free(void* buffer);

#ifdef __cplusplus
}
#endif

#endif
