// The hottest loops of the position pipelines (the series, nutation) are
// compiled twice on x86-64: for the baseline processor and for those with
// fused multiply-add and AVX2 (x86-64-v3), the version picked once when the
// program loads. A fused multiply-add rounds once where a multiply and an
// add round twice: the sums differ in their last bit, nothing more.
// VANTOR_HOT_PATH marks such a function; VANTOR_INLINE_HOT a helper it
// calls, which must be inlined into each version to be compiled for it.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__)
#define VANTOR_HOT_PATH __attribute__((target_clones("arch=x86-64-v3", "default")))
#define VANTOR_INLINE_HOT __attribute__((always_inline)) inline
#else
#define VANTOR_HOT_PATH
#define VANTOR_INLINE_HOT inline
#endif
