// Functions without a window: each bar's value from that bar alone, from
// bar 0 on.
#pragma once

#include "ta/function.h"

namespace ta {

// A Compute of the one output value(in, i) at every bar i.
template <auto value>
std::size_t per_bar(const Inputs& in, const double*, double* const* out) {
    for (std::size_t i = 0; i < in.n; ++i) out[0][i] = value(in, i);
    return 0;
}

template <auto f>
constexpr auto of_real = [](const Inputs& in, std::size_t i) { return f(in.real[i]); };
template <auto f>
constexpr auto of_both = [](const Inputs& in, std::size_t i) { return f(in.real[i], in.real2[i]); };

// A Compute of f(x) at every bar, and of f(x, y) over two series.
template <auto f>
constexpr Compute transform = per_bar<of_real<f>>;
template <auto f>
constexpr Compute combine = per_bar<of_both<f>>;

}  // namespace ta
