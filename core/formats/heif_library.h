// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <libheif/heif.h>

namespace kobaru {

// The libheif functions the HEIF decoder calls.
#define KOBARU_HEIF_FUNCTIONS(F)                                                               \
    F(context_alloc)                                                                           \
    F(context_free)                                                                            \
    F(context_get_primary_image_handle)                                                        \
    F(context_read_from_memory_without_copy)                                                   \
    F(context_set_maximum_image_size_limit)                                                    \
    F(decode_image)                                                                            \
    F(decoding_options_alloc)                                                                  \
    F(decoding_options_free)                                                                   \
    F(fourcc_to_brand)                                                                         \
    F(has_compatible_brand)                                                                    \
    F(image_get_bits_per_pixel_range)                                                          \
    F(image_get_height)                                                                        \
    F(image_get_plane_readonly)                                                                \
    F(image_get_width)                                                                         \
    F(image_handle_get_color_profile_type)                                                     \
    F(image_handle_get_height)                                                                 \
    F(image_handle_get_ispe_height)                                                            \
    F(image_handle_get_ispe_width)                                                             \
    F(image_handle_get_list_of_metadata_block_IDs)                                             \
    F(image_handle_get_luma_bits_per_pixel)                                                    \
    F(image_handle_get_metadata)                                                               \
    F(image_handle_get_metadata_content_type)                                                  \
    F(image_handle_get_metadata_size)                                                          \
    F(image_handle_get_metadata_type)                                                          \
    F(image_handle_get_number_of_metadata_blocks)                                              \
    F(image_handle_get_raw_color_profile)                                                      \
    F(image_handle_get_raw_color_profile_size)                                                 \
    F(image_handle_get_width)                                                                  \
    F(image_handle_has_alpha_channel)                                                          \
    F(image_handle_is_premultiplied_alpha)                                                     \
    F(image_handle_release)                                                                    \
    F(image_release)                                                                           \
    F(read_main_brand)

// libheif, loaded the first time a HEIF or AVIF photo is read rather than
// when the program starts: with the codecs it brings (HEVC, AV1 and an HEVC
// encoder) it takes longer to load than the rest of the program together,
// a cost every run would pay for photos most batches do not have. Each
// function is libheif's own of the same name with "heif_" in front.
struct HeifLibrary {
#define KOBARU_HEIF_POINTER(name) decltype(&::heif_##name) name = nullptr;
    KOBARU_HEIF_FUNCTIONS(KOBARU_HEIF_POINTER)
#undef KOBARU_HEIF_POINTER
};

// The library, loaded once by whichever thread asks first. Throws
// ConversionError when the system has no libheif, or one without every
// function.
const HeifLibrary& heifLibrary();

}  // namespace kobaru
