// TA-Lib's functions of this group.
#include "ta/function.h"

namespace ta {

const std::span<const Function> kPriceFunctions{};

}  // namespace ta
