// TA-Lib's functions of this group.
#include "ta/function.h"

namespace ta {

const std::span<const Function> kMomentumFunctions{};

}  // namespace ta
