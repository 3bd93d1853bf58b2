// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/jpeg_codec.h"

#include <setjmp.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jerror.h>
#include <jpeglib.h>

/* ---- errors: longjmp back into the calling function; warnings ignored ---- */

typedef struct ErrorManager {
    struct jpeg_error_mgr pub;
    jmp_buf jump;
} ErrorManager;

static void on_error_exit(j_common_ptr cinfo) {
    ErrorManager* err = (ErrorManager*)cinfo->err;
    longjmp(err->jump, 1);
}

static void on_emit_message(j_common_ptr cinfo, int msg_level) {
    /* Warnings (corrupt or truncated data the library can work around) are
     * neither shown nor allowed to stop the work. */
    (void)cinfo;
    (void)msg_level;
}

static void on_output_message(j_common_ptr cinfo) {
    (void)cinfo;
}

static void install_error_manager(ErrorManager* err) {
    jpeg_std_error(&err->pub);
    err->pub.error_exit = on_error_exit;
    err->pub.emit_message = on_emit_message;
    err->pub.output_message = on_output_message;
}

_Static_assert(sizeof(((KobaruJpegStatus*)0)->message) == JMSG_LENGTH_MAX,
               "the status holds one whole message");

static void fill_status(KobaruJpegStatus* status, ErrorManager* err) {
    /* The message is formatted from the error manager alone; the library's
     * format_message reads nothing of the object but its `err`. */
    struct jpeg_common_struct owner;
    memset(&owner, 0, sizeof owner);
    owner.err = &err->pub;
    status->msg_code = err->pub.msg_code;
    status->out_of_memory =
        err->pub.msg_code == JERR_OUT_OF_MEMORY || err->pub.msg_code == JERR_NO_BACKING_STORE;
    status->not_jpeg = err->pub.msg_code == JERR_NO_SOI;
    err->pub.format_message(&owner, status->message);
}

/* ---- source: the held bytes, handed over all at once ---- */

/* The library decodes on its fast path only while a few kilobytes (512 bytes
 * a block of the MCU) are left in the buffer: blocks of 4096 bytes kept it
 * off that path for up to three quarters of every block. */

typedef struct HeldSource {
    struct jpeg_source_mgr pub;
    const JOCTET* data;
    size_t size;
    size_t position;
    boolean start_of_file;
    /* Set while the picture's data is read: data that ends before the
     * picture is mostly there then fails instead of being made up. */
    boolean refuse_early_end;
    void (*data_ended)(void* context);
    void* data_ended_context;
    JOCTET end_of_image[2];
} HeldSource;

/* Whether the data read so far holds at least a quarter of the picture: the
 * first scan (of a progressive file: the whole picture at its coarsest) is
 * that far, or done. A truncated photo that is mostly there still converts
 * with the rest filled in; a header claiming a huge picture over a few bytes
 * of data is refused before gigabytes of nothing are decoded. */
static int mostly_read(j_decompress_ptr cinfo) {
    return cinfo->input_scan_number > 1 ||
           (unsigned long)cinfo->input_iMCU_row * 4u >= (unsigned long)cinfo->total_iMCU_rows;
}

static void source_init(j_decompress_ptr cinfo) {
    HeldSource* src = (HeldSource*)cinfo->src;
    src->start_of_file = TRUE;
}

static boolean source_fill(j_decompress_ptr cinfo) {
    HeldSource* src = (HeldSource*)cinfo->src;
    size_t n = src->size - src->position;
    if (n == 0) {
        if (src->start_of_file) {
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        }
        if (src->refuse_early_end && !mostly_read(cinfo)) {
            ERREXIT(cinfo, JERR_INPUT_EOF);
        }
        /* The data ended early: let the library finish with what it has,
         * and tell the caller, whose picture is then partly made up. */
        WARNMS(cinfo, JWRN_JPEG_EOF);
        if (src->data_ended != NULL) {
            src->data_ended(src->data_ended_context);
        }
        src->end_of_image[0] = (JOCTET)0xFF;
        src->end_of_image[1] = (JOCTET)JPEG_EOI;
        src->pub.next_input_byte = src->end_of_image;
        src->pub.bytes_in_buffer = 2;
    } else {
        src->pub.next_input_byte = src->data + src->position;
        src->pub.bytes_in_buffer = n;
        src->position += n;
    }
    src->start_of_file = FALSE;
    return TRUE;
}

static void source_skip(j_decompress_ptr cinfo, long num_bytes) {
    struct jpeg_source_mgr* src = cinfo->src;
    if (num_bytes <= 0) {
        return;
    }
    while ((size_t)num_bytes > src->bytes_in_buffer) {
        num_bytes -= (long)src->bytes_in_buffer;
        source_fill(cinfo);
    }
    src->next_input_byte += num_bytes;
    src->bytes_in_buffer -= (size_t)num_bytes;
}

static void source_term(j_decompress_ptr cinfo) {
    (void)cinfo;
}

static void install_source(j_decompress_ptr cinfo, HeldSource* src, const unsigned char* data,
                           size_t size) {
    memset(src, 0, sizeof *src);
    src->pub.init_source = source_init;
    src->pub.fill_input_buffer = source_fill;
    src->pub.skip_input_data = source_skip;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = source_term;
    src->data = data;
    src->size = size;
    cinfo->src = &src->pub;
}

/* ---- decoding ---- */

struct KobaruJpegDecoder {
    struct jpeg_decompress_struct cinfo;
    ErrorManager err;
    HeldSource src;
    struct jpeg_progress_mgr progress;
    KobaruDecodeOptions options;
    int header_width;
    int header_height;
    JSAMPARRAY cmyk_row;
    jpeg_saved_marker_ptr last_saved_marker;
    int saved_marker_count;
    size_t saved_marker_bytes;
    KobaruCmykConverter convert_cmyk;
    void* convert_cmyk_context;
    int failed;
    KobaruJpegStatus failure;
    int counted_scan;                 /* the last scan whose work was counted */
    unsigned long long scan_work;     /* the work of the scans read so far */
};

static KobaruJpegDecoder* decoder_of(j_common_ptr cinfo) {
    return (KobaruJpegDecoder*)((char*)cinfo - offsetof(KobaruJpegDecoder, cinfo));
}

/* ---- saved markers: bounded in number and bytes, appended in one step ---- */


/* The source never suspends: an exhausted buffer is refilled at once. */
static unsigned int next_source_byte(j_decompress_ptr cinfo) {
    struct jpeg_source_mgr* src = cinfo->src;
    if (src->bytes_in_buffer == 0) {
        (*src->fill_input_buffer)(cinfo);
    }
    --src->bytes_in_buffer;
    return *src->next_input_byte++;
}

static void copy_source_bytes(j_decompress_ptr cinfo, JOCTET* out, size_t count) {
    struct jpeg_source_mgr* src = cinfo->src;
    while (count > 0) {
        size_t n;
        if (src->bytes_in_buffer == 0) {
            (*src->fill_input_buffer)(cinfo);
        }
        n = src->bytes_in_buffer < count ? src->bytes_in_buffer : count;
        memcpy(out, src->next_input_byte, n);
        src->next_input_byte += n;
        src->bytes_in_buffer -= n;
        out += n;
        count -= n;
    }
}

/* Replaces the library's own saving, which walks the whole list to append
 * each marker and keeps every one: here the last marker is remembered. */
static boolean save_bounded_marker(j_decompress_ptr cinfo) {
    KobaruJpegDecoder* decoder = decoder_of((j_common_ptr)cinfo);
    long length = (long)(next_source_byte(cinfo) << 8);
    length += (long)next_source_byte(cinfo);
    length -= 2;
    if (length <= 0) {
        return TRUE; /* nothing to keep (a bogus length counts as none, as in the library) */
    }
    if (decoder->saved_marker_count >= KOBARU_MAX_SAVED_MARKERS ||
        decoder->saved_marker_bytes + (size_t)length > KOBARU_MAX_SAVED_MARKER_BYTES) {
        (*cinfo->src->skip_input_data)(cinfo, length);
        return TRUE;
    }
    {
        struct jpeg_source_mgr* src = cinfo->src;
        /* The caller's bytes outlive the decoder: a payload that lies whole
         * in them is kept where it is (a photo may carry megabytes of XMP),
         * and only one cut across a refilled buffer is copied. */
        const boolean in_place = src->bytes_in_buffer >= (size_t)length;
        jpeg_saved_marker_ptr marker = (jpeg_saved_marker_ptr)(*cinfo->mem->alloc_large)(
            (j_common_ptr)cinfo, JPOOL_IMAGE,
            sizeof(struct jpeg_marker_struct) + (in_place ? 0 : (size_t)length));
        marker->next = NULL;
        marker->marker = (UINT8)cinfo->unread_marker;
        marker->original_length = (unsigned int)length;
        marker->data_length = (unsigned int)length;
        if (in_place) {
            marker->data = (JOCTET*)src->next_input_byte; /* never written through */
            src->next_input_byte += length;
            src->bytes_in_buffer -= (size_t)length;
        } else {
            marker->data = (JOCTET*)(marker + 1);
            copy_source_bytes(cinfo, marker->data, (size_t)length);
        }
        if (cinfo->marker_list == NULL || decoder->last_saved_marker == NULL) {
            cinfo->marker_list = marker;
        } else {
            decoder->last_saved_marker->next = marker;
        }
        decoder->last_saved_marker = marker;
        ++decoder->saved_marker_count;
        decoder->saved_marker_bytes += (size_t)length;
    }
    return TRUE;
}

static int is_cmyk(const struct jpeg_decompress_struct* cinfo) {
    return cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
}

unsigned long long kobaru_jpeg_scan_work(unsigned long long blocks, int ss, int se) {
    const int band = se >= ss ? se - ss + 1 : 1;
    return blocks * (unsigned long long)(band + KOBARU_JPEG_BLOCK_VISIT);
}

static unsigned long long component_blocks(const jpeg_component_info* component) {
    return (unsigned long long)component->width_in_blocks * component->height_in_blocks;
}

/* Adds the work of the scan now being read, once; fails the decode when the
 * scans so far ask for more than the allowed passes over the picture. */
static void count_scan_work(KobaruJpegDecoder* decoder) {
    j_decompress_ptr cinfo = &decoder->cinfo;
    unsigned long long picture_blocks = 0;
    int i;
    if (decoder->options.max_scan_passes <= 0 || cinfo->input_scan_number == decoder->counted_scan ||
        cinfo->comps_in_scan <= 0) {
        return;
    }
    decoder->counted_scan = cinfo->input_scan_number;
    for (i = 0; i < cinfo->comps_in_scan; ++i) {
        decoder->scan_work +=
            kobaru_jpeg_scan_work(component_blocks(cinfo->cur_comp_info[i]), cinfo->Ss, cinfo->Se);
    }
    for (i = 0; i < cinfo->num_components; ++i) {
        picture_blocks += component_blocks(&cinfo->comp_info[i]);
    }
    if (decoder->scan_work > (unsigned long long)decoder->options.max_scan_passes *
                                 kobaru_jpeg_scan_work(picture_blocks, 0, DCTSIZE2 - 1)) {
        decoder->failure.too_much_work = 1;
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
    }
}

/* Called by the library now and then while it decodes: ends a file with
 * more scans, or scans asking for more work, than allowed (each scan of a
 * progressive file may cost a pass over the whole picture, so a small file
 * could otherwise keep a decode busy for hours), and a decode the caller no
 * longer wants. */
static void on_progress(j_common_ptr cinfo) {
    KobaruJpegDecoder* decoder = decoder_of(cinfo);
    const KobaruDecodeOptions* options = &decoder->options;
    if (options->max_scans > 0 && decoder->cinfo.input_scan_number > options->max_scans) {
        decoder->failure.too_much_work = 1;
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
    }
    count_scan_work(decoder);
    if (options->should_stop != NULL && options->should_stop(options->stop_context)) {
        decoder->failure.stopped = 1;
        ERREXIT(cinfo, JERR_BAD_STATE);
    }
}

/* Header read, then the decoding parameters set. */
static void prepare_decoding(j_decompress_ptr cinfo, const KobaruDecodeOptions* options) {
    if (options->max_memory != 0) {
        cinfo->mem->max_memory_to_use = (long)options->max_memory;
    }
    if (options->save_markers) {
        jpeg_set_marker_processor(cinfo, JPEG_APP0 + 1, save_bounded_marker);
        jpeg_set_marker_processor(cinfo, JPEG_APP0 + 2, save_bounded_marker);
        jpeg_set_marker_processor(cinfo, JPEG_APP0 + 13, save_bounded_marker);
    }
    jpeg_read_header(cinfo, TRUE);
    cinfo->scale_num = 1;
    cinfo->scale_denom = (unsigned int)options->scale_denom;
    cinfo->do_block_smoothing = options->block_smoothing ? TRUE : FALSE;
    if (options->planes != KOBARU_PLANES_NONE && cinfo->jpeg_color_space == JCS_YCbCr) {
        cinfo->out_color_space =
            options->planes == KOBARU_PLANES_LUMA ? JCS_GRAYSCALE : JCS_YCbCr;
    } else if (cinfo->out_color_space == JCS_GRAYSCALE) {
        cinfo->quantize_colors = TRUE;
        cinfo->desired_number_of_colors = 236;
    } else if (is_cmyk(cinfo)) {
        /* The library has no CMYK to RGB conversion: take CMYK and convert. */
        cinfo->out_color_space = JCS_CMYK;
    } else {
        cinfo->out_color_space = JCS_RGB;
    }
    if (options->best_speed) {
        cinfo->dct_method = JDCT_IFAST;
        cinfo->dither_mode = JDITHER_ORDERED;
        cinfo->two_pass_quantize = FALSE;
    }
}

/* Every entry point sets its own jump point; after one failure the decoder
 * answers every later call with that failure. */
#define DECODER_ENTRY(decoder, status, failed_value)           \
    do {                                                       \
        if ((decoder)->failed) {                               \
            *(status) = (decoder)->failure;                    \
            return failed_value;                               \
        }                                                      \
        if (setjmp((decoder)->err.jump)) {                     \
            fill_status(&(decoder)->failure, &(decoder)->err); \
            (decoder)->failed = 1;                             \
            *(status) = (decoder)->failure;                    \
            return failed_value;                               \
        }                                                      \
    } while (0)

/* Reads the header into a decoder just allocated; 0 on failure. */
static int open_decoder(KobaruJpegDecoder* decoder, const unsigned char* data, size_t size,
                        KobaruJpegHeader* header, KobaruJpegStatus* status) {
    j_decompress_ptr cinfo = &decoder->cinfo;
    install_error_manager(&decoder->err);
    cinfo->err = &decoder->err.pub;
    if (setjmp(decoder->err.jump)) {
        fill_status(status, &decoder->err);
        status->stopped = decoder->failure.stopped;
        status->too_much_work = decoder->failure.too_much_work;
        return 0;
    }
    jpeg_create_decompress(cinfo);
    decoder->progress.progress_monitor = on_progress;
    cinfo->progress = &decoder->progress;
    install_source(cinfo, &decoder->src, data, size);
    decoder->src.data_ended = decoder->options.data_ended;
    decoder->src.data_ended_context = decoder->options.data_ended_context;
    prepare_decoding(cinfo, &decoder->options);
    jpeg_calc_output_dimensions(cinfo);

    header->image_width = (int)cinfo->image_width;
    header->image_height = (int)cinfo->image_height;
    header->output_width = (int)cinfo->output_width;
    header->output_height = (int)cinfo->output_height;
    header->palette_output = cinfo->quantize_colors ? 1 : 0;
    header->num_components = cinfo->num_components;
    header->progressive = jpeg_has_multiple_scans(cinfo) ? 1 : 0;
    header->cmyk = cinfo->out_color_space == JCS_CMYK ? 1 : 0;
    header->inverted_cmyk = header->cmyk && cinfo->saw_Adobe_marker ? 1 : 0;
    header->band_height = cinfo->max_v_samp_factor * cinfo->min_DCT_scaled_size;
    header->ycc = cinfo->jpeg_color_space == JCS_YCbCr && cinfo->num_components == 3 ? 1 : 0;
    decoder->header_width = header->output_width;
    decoder->header_height = header->output_height;
    return 1;
}

KobaruJpegDecoder* kobaru_jpeg_decoder_open(const unsigned char* data, size_t size,
                                            const KobaruDecodeOptions* options,
                                            KobaruJpegHeader* header, KobaruJpegStatus* status) {
    KobaruJpegDecoder* decoder = (KobaruJpegDecoder*)calloc(1, sizeof *decoder);
    memset(header, 0, sizeof *header);
    memset(status, 0, sizeof *status);
    if (decoder == NULL) {
        status->msg_code = JERR_OUT_OF_MEMORY;
        status->out_of_memory = 1;
        return NULL;
    }
    decoder->options = *options;
    if (!open_decoder(decoder, data, size, header, status)) {
        kobaru_jpeg_decoder_close(decoder);
        return NULL;
    }
    return decoder;
}

int kobaru_jpeg_decoder_next_marker(const KobaruJpegDecoder* decoder, const void** cursor,
                                    int* code, const unsigned char** data, unsigned int* length) {
    jpeg_saved_marker_ptr marker = *cursor == NULL
                                       ? decoder->cinfo.marker_list
                                       : ((jpeg_saved_marker_ptr)*cursor)->next;
    *cursor = marker;
    if (marker == NULL) {
        return 0;
    }
    *code = marker->marker;
    *data = marker->data;
    *length = marker->data_length;
    return 1;
}

int kobaru_jpeg_decoder_icc_profile(KobaruJpegDecoder* decoder, unsigned char** profile,
                                    unsigned int* length) {
    KobaruJpegStatus ignored;
    *profile = NULL;
    *length = 0;
    DECODER_ENTRY(decoder, &ignored, 0);
    if (!jpeg_read_icc_profile(&decoder->cinfo, profile, length)) {
        *profile = NULL;
        *length = 0;
        return 0;
    }
    return 1;
}

void kobaru_jpeg_decoder_convert_cmyk(KobaruJpegDecoder* decoder, KobaruCmykConverter convert,
                                      void* context) {
    decoder->convert_cmyk = convert;
    decoder->convert_cmyk_context = context;
}

int kobaru_jpeg_decoder_start(KobaruJpegDecoder* decoder, KobaruJpegStatus* status) {
    j_decompress_ptr cinfo = &decoder->cinfo;
    DECODER_ENTRY(decoder, status, 0);
    decoder->src.refuse_early_end = TRUE;
    jpeg_start_decompress(cinfo);
    if ((int)cinfo->output_width != decoder->header_width ||
        (int)cinfo->output_height != decoder->header_height) {
        ERREXIT(cinfo, JERR_BAD_DCTSIZE);
    }
    if (cinfo->out_color_space == JCS_CMYK) {
        decoder->cmyk_row = (*cinfo->mem->alloc_sarray)((j_common_ptr)cinfo, JPOOL_IMAGE,
                                                        cinfo->output_width * 4, 1);
    }
    return 1;
}

int kobaru_jpeg_decoder_palette(const KobaruJpegDecoder* decoder, unsigned char* palette) {
    const struct jpeg_decompress_struct* cinfo = &decoder->cinfo;
    int i;
    if (!cinfo->quantize_colors || cinfo->colormap == NULL) {
        return 0;
    }
    for (i = 0; i < cinfo->actual_number_of_colors && i < 256; ++i) {
        JSAMPLE gray = cinfo->colormap[0][i];
        palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = gray;
    }
    return i;
}

static unsigned char cmyk_channel(int value, int black, int inverted) {
    /* Adobe writes CMYK inverted (0 is full ink); others write it plain. */
    int ink = inverted ? value : 255 - value;
    int key = inverted ? black : 255 - black;
    return (unsigned char)((ink * key + 127) / 255);
}

void kobaru_cmyk_row_to_rgb(const unsigned char* cmyk, unsigned char* rgb, unsigned int width,
                            int inverted) {
    unsigned int x;
    for (x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        rgb[0] = cmyk_channel(cmyk[0], cmyk[3], inverted);
        rgb[1] = cmyk_channel(cmyk[1], cmyk[3], inverted);
        rgb[2] = cmyk_channel(cmyk[2], cmyk[3], inverted);
    }
}

static int read_rows(KobaruJpegDecoder* decoder, unsigned char** rows, int count) {
    j_decompress_ptr cinfo = &decoder->cinfo;
    int read = 0;
    while (read < count && cinfo->output_scanline < cinfo->output_height) {
        if (decoder->cmyk_row != NULL) {
            if (jpeg_read_scanlines(cinfo, decoder->cmyk_row, 1) == 1) {
                if (decoder->convert_cmyk != NULL) {
                    decoder->convert_cmyk(decoder->convert_cmyk_context, decoder->cmyk_row[0],
                                          rows[read], cinfo->output_width);
                } else {
                    kobaru_cmyk_row_to_rgb(decoder->cmyk_row[0], rows[read], cinfo->output_width,
                                    cinfo->saw_Adobe_marker);
                }
                ++read;
            }
        } else {
            read += (int)jpeg_read_scanlines(cinfo, (JSAMPARRAY)(rows + read),
                                             (JDIMENSION)(count - read));
        }
    }
    return read;
}

int kobaru_jpeg_decoder_read(KobaruJpegDecoder* decoder, unsigned char** rows, int count,
                             KobaruJpegStatus* status) {
    DECODER_ENTRY(decoder, status, -1);
    return read_rows(decoder, rows, count);
}

int kobaru_jpeg_decoder_skip(KobaruJpegDecoder* decoder, int count, KobaruJpegStatus* status) {
    j_decompress_ptr cinfo = &decoder->cinfo;
    DECODER_ENTRY(decoder, status, -1);
    if (count <= 0) {
        return 0;
    }
    return (int)jpeg_skip_scanlines(cinfo, (JDIMENSION)count);
}

int kobaru_jpeg_decoder_finish(KobaruJpegDecoder* decoder, KobaruJpegStatus* status) {
    DECODER_ENTRY(decoder, status, 0);
    jpeg_finish_decompress(&decoder->cinfo);
    return 1;
}

void kobaru_jpeg_decoder_close(KobaruJpegDecoder* decoder) {
    if (decoder != NULL) {
        jpeg_destroy_decompress(&decoder->cinfo);
        free(decoder);
    }
}

/* ---- encoding ---- */

/* The destination: a buffer that doubles as it fills, owned by the encoder
 * until finish hands it over (the library's memory destination would lose
 * track of a grown buffer when the encoding is abandoned). */
typedef struct GrowingDestination {
    struct jpeg_destination_mgr pub;
    unsigned char* buffer;
    size_t capacity;
} GrowingDestination;

enum { kFirstDestinationSize = 65536 };

static void destination_init(j_compress_ptr cinfo) {
    (void)cinfo;
}

static boolean destination_grow(j_compress_ptr cinfo) {
    GrowingDestination* dest = (GrowingDestination*)cinfo->dest;
    size_t capacity = dest->capacity * 2;
    unsigned char* grown = (unsigned char*)realloc(dest->buffer, capacity);
    if (grown == NULL) {
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
    }
    dest->pub.next_output_byte = grown + dest->capacity;
    dest->pub.free_in_buffer = capacity - dest->capacity;
    dest->buffer = grown;
    dest->capacity = capacity;
    return TRUE;
}

static void destination_term(j_compress_ptr cinfo) {
    (void)cinfo;
}

struct KobaruJpegEncoder {
    struct jpeg_compress_struct cinfo;
    ErrorManager err;
    GrowingDestination dest;
};

/* Every call sets its own jump point; a failure leaves the encoder to be
 * closed. */
#define ENCODER_ENTRY(encoder, status, failed)  \
    if (setjmp((encoder)->err.jump)) {          \
        fill_status((status), &(encoder)->err); \
        return (failed);                        \
    }

static void write_markers(j_compress_ptr cinfo, const KobaruJpegMarker* markers, int marker_count) {
    int i;
    for (i = 0; i < marker_count; ++i) {
        jpeg_write_marker(cinfo, markers[i].code, markers[i].data, markers[i].length);
    }
}

static int start_encoder(KobaruJpegEncoder* encoder, int width, int height, int quality,
                         int progressive, const KobaruJpegMarker* markers, int marker_count,
                         const unsigned char* icc_profile, unsigned int icc_length,
                         KobaruJpegStatus* status) {
    ENCODER_ENTRY(encoder, status, 0);
    jpeg_create_compress(&encoder->cinfo);
    encoder->dest.buffer = (unsigned char*)malloc(kFirstDestinationSize);
    if (encoder->dest.buffer == NULL) {
        ERREXIT1(&encoder->cinfo, JERR_OUT_OF_MEMORY, 10);
    }
    encoder->dest.capacity = kFirstDestinationSize;
    encoder->dest.pub.next_output_byte = encoder->dest.buffer;
    encoder->dest.pub.free_in_buffer = encoder->dest.capacity;
    encoder->dest.pub.init_destination = destination_init;
    encoder->dest.pub.empty_output_buffer = destination_grow;
    encoder->dest.pub.term_destination = destination_term;
    encoder->cinfo.dest = &encoder->dest.pub;
    encoder->cinfo.image_width = (JDIMENSION)(width > 0 ? width : 0);
    encoder->cinfo.image_height = (JDIMENSION)(height > 0 ? height : 0);
    encoder->cinfo.input_components = 3;
    encoder->cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&encoder->cinfo);
    jpeg_set_quality(&encoder->cinfo, quality, TRUE);
    if (progressive) {
        jpeg_simple_progression(&encoder->cinfo);
    }
    jpeg_start_compress(&encoder->cinfo, TRUE);
    write_markers(&encoder->cinfo, markers, marker_count);
    if (icc_profile != NULL && icc_length > 0) {
        jpeg_write_icc_profile(&encoder->cinfo, icc_profile, icc_length);
    }
    return 1;
}

KobaruJpegEncoder* kobaru_jpeg_encoder_open(int width, int height, int quality, int progressive,
                                            const KobaruJpegMarker* markers, int marker_count,
                                            const unsigned char* icc_profile,
                                            unsigned int icc_length, KobaruJpegStatus* status) {
    KobaruJpegEncoder* encoder = (KobaruJpegEncoder*)calloc(1, sizeof(KobaruJpegEncoder));
    if (encoder == NULL) {
        status->msg_code = JERR_OUT_OF_MEMORY;
        status->out_of_memory = 1;
        return NULL;
    }
    install_error_manager(&encoder->err);
    encoder->cinfo.err = &encoder->err.pub;
    if (!start_encoder(encoder, width, height, quality, progressive, markers, marker_count,
                       icc_profile, icc_length, status)) {
        kobaru_jpeg_encoder_close(encoder);
        return NULL;
    }
    return encoder;
}

int kobaru_jpeg_encoder_write(KobaruJpegEncoder* encoder, const unsigned char* row,
                              KobaruJpegStatus* status) {
    JSAMPROW rows[1];
    ENCODER_ENTRY(encoder, status, 0);
    rows[0] = (JSAMPROW)row;
    jpeg_write_scanlines(&encoder->cinfo, rows, 1);
    return 1;
}

int kobaru_jpeg_encoder_finish(KobaruJpegEncoder* encoder, unsigned char** out,
                               unsigned long* out_size, KobaruJpegStatus* status) {
    ENCODER_ENTRY(encoder, status, 0);
    jpeg_finish_compress(&encoder->cinfo);
    *out = encoder->dest.buffer;
    *out_size = (unsigned long)(encoder->dest.capacity - encoder->dest.pub.free_in_buffer);
    encoder->dest.buffer = NULL;
    return 1;
}

void kobaru_jpeg_encoder_close(KobaruJpegEncoder* encoder) {
    if (encoder != NULL) {
        jpeg_destroy_compress(&encoder->cinfo);
        free(encoder->dest.buffer);
        free(encoder);
    }
}

void kobaru_jpeg_free(void* buffer) {
    free(buffer);
}
