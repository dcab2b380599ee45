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

}  // namespace ta
