// The whole series of a recurrence, from its resumption at bar 0.
#include "ta/function.h"

#include <vector>

namespace ta {

std::size_t resume_whole(Resume resume, int outputs, int state_count, const Inputs& in,
                         const double* params, double* const* out) {
    std::vector<double> state(static_cast<std::size_t>(state_count) * in.n);
    double* columns[kMaxOutputs + kMaxStates] = {};
    for (int k = 0; k < outputs; ++k) columns[k] = out[k];
    for (int k = 0; k < state_count; ++k) columns[outputs + k] = state.data() + k * in.n;
    return resume(in, params, columns, 0);
}

}  // namespace ta
