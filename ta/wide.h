// Loops compiled more than once: for the baseline of the machine and, on
// x86-64, for AVX2 and for AVX-512, the widest the processor has taken.  A
// loop's operations are the same IEEE operations in the same order for each
// bar in every build (no contraction, no reassociation), so all give the same
// bits; only how many bars go side by side differs.
#pragma once

namespace ta {

enum class Build { baseline, avx2, avx512 };

// The widest build the processor runs.
inline Build widest_build() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx512f")) return Build::avx512;
    if (__builtin_cpu_supports("avx2")) return Build::avx2;
#endif
    return Build::baseline;
}

// The build taken: the widest, unless set to a narrower one (the tests
// compare them).
inline Build& wide_build() {
    static Build build = widest_build();
    return build;
}

#if defined(__x86_64__)
template <class Loop>
__attribute__((target("avx2"))) void wide_avx2(const Loop& loop) {
    loop();
}
template <class Loop>
__attribute__((target("avx512f"))) void wide_avx512(const Loop& loop) {
    loop();
}
#endif

// Runs loop, a lambda marked always_inline so that it is compiled into each
// build.
template <class Loop>
void wide(const Loop& loop) {
#if defined(__x86_64__)
    switch (wide_build()) {
    case Build::avx512: return wide_avx512(loop);
    case Build::avx2: return wide_avx2(loop);
    case Build::baseline: break;
    }
#endif
    loop();
}

}  // namespace ta
