// The whole series of a recurrence, from its resumption at bar 0.
#include "ta/function.h"

#include <vector>

namespace ta {

std::size_t resume_whole(Resume resume, int outputs, int hidden, const Inputs& in,
                         const double* params, double* const* out) {
    std::vector<double> state(static_cast<std::size_t>(hidden) * in.n);
    double* columns[kMaxOutputs + kMaxHidden] = {};
    for (int k = 0; k < outputs; ++k) columns[k] = out[k];
    for (int k = 0; k < hidden; ++k) columns[outputs + k] = state.data() + k * in.n;
    return resume(in, params, columns, 0);
}

}  // namespace ta
