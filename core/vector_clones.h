#pragma once

// Marks a hot loop to be compiled twice, for the baseline x86-64 and for
// AVX2, with the choice made once at load time by the processor's features.
// Both clones give the same results: the loops do exact integer work or
// plain IEEE double operations, and nothing is fused or reassociated.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
#define KOBARU_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KOBARU_VECTOR_CLONES
#endif
