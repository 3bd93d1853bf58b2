# SPDX-License-Identifier: GPL-3.0-or-later
# The test oracles: the plain, slow forms of what the product does fast or in
# one pass (the defined resampling loop, resize-then-sharpen as one call, a
# turn of a whole picture). Tests and benchmarks compare the product with
# them; no program links them.
add_library(kobaru_test_oracles STATIC
    ${CMAKE_CURRENT_LIST_DIR}/resample_reference.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rotate_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shrink.cpp
)
add_library(kobaru::test_oracles ALIAS kobaru_test_oracles)
target_include_directories(kobaru_test_oracles PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(kobaru_test_oracles PRIVATE ${KOBARU_EXACT_FP_FLAGS})
target_link_libraries(kobaru_test_oracles PUBLIC kobaru::core PRIVATE kobaru::warnings)
