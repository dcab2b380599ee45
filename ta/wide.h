// Loops compiled more than once: for the baseline of the machine and, on
// x86-64, for AVX2 and for AVX-512.  A loop's operations are the same IEEE
// operations in the same order for each bar in every build (no contraction,
// no reassociation), so all give the same bits; only how many bars go side
// by side differs.
//
// A wide loop is a named function, run through wide<Loop>(build,
// arguments...): one instance per build, each compiled for its target with
// every call inside it inlined where the compiler can (flatten), so that
// nothing called from a loop has to be marked.  A call left out of line
// runs in the baseline build and gives the same bits.  A loop goes up to
// AVX-512 where its function is faster there than in AVX2 in
// bench/calc_bench.cpp (the figures are in bench/README.md), else up to AVX2
// (wide<Loop, Build::avx2>).
#pragma once

namespace ta {

enum class Build { kBaseline, kAvx2, kAvx512 };

// The widest build the processor runs, asked of it once.
inline Build widest_build() {
#if defined(__x86_64__)
    static const Build widest = __builtin_cpu_supports("avx512f") ? Build::kAvx512
                                : __builtin_cpu_supports("avx2")  ? Build::kAvx2
                                                                  : Build::kBaseline;
    return widest;
#else
    return Build::kBaseline;
#endif
}

namespace builds {

#if defined(__x86_64__)
template <auto Loop, typename... A>
__attribute__((target("avx2"), flatten)) void avx2(const A&... arguments) {
    Loop(arguments...);
}
template <auto Loop, typename... A>
__attribute__((target("avx512f"), flatten)) void avx512(const A&... arguments) {
    Loop(arguments...);
}
#endif

}  // namespace builds

// Runs Loop(arguments...) in the given build, at most the processor's (a
// narrower one in the tests, which compare them), or in Widest if narrower.
template <auto Loop, Build Widest = Build::kAvx512, typename... A>
void wide(Build build, const A&... arguments) {
    static_assert(Widest != Build::kBaseline, "a loop that does not go wide is a plain call");
#if defined(__x86_64__)
    if constexpr (Widest == Build::kAvx512) {
        if (build == Build::kAvx512) return builds::avx512<Loop>(arguments...);
    }
    if (build != Build::kBaseline) return builds::avx2<Loop>(arguments...);
#else
    (void)build;
#endif
    Loop(arguments...);
}

}  // namespace ta
