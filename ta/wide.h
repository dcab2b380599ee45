// Loops compiled twice: for the baseline of the machine and, on x86-64, for
// AVX2, the one taken where the processor has it.  A loop's operations are the
// same IEEE operations in the same order for each bar in either build (no
// contraction, no reassociation), so both give the same bits; only how many
// bars go side by side differs.
#pragma once

namespace ta {

#if defined(__x86_64__)
template <class Loop>
__attribute__((target("avx2"))) void wide_avx2(const Loop& loop) {
    loop();
}
#endif

// Whether the AVX2 builds are taken: where the processor has AVX2, unless
// turned off (the tests compare both builds).
inline bool& avx2_builds() {
#if defined(__x86_64__)
    static bool taken = __builtin_cpu_supports("avx2");
#else
    static bool taken = false;
#endif
    return taken;
}

// Runs loop, a lambda marked always_inline so that it is compiled into each
// build.
template <class Loop>
void wide(const Loop& loop) {
#if defined(__x86_64__)
    if (avx2_builds()) return wide_avx2(loop);
#endif
    loop();
}

}  // namespace ta
