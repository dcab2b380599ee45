// Status codes of every TSIC operation.
#pragma once

namespace store {

enum : int {
    TSIC_OK = 0,
    TSIC_UNKNOWN_ERROR = 1,
    TSIC_CALC_ERROR = 2,
    TSIC_LISTLENGTH_ERROR = 3,
    // Not reported to scripts: a value of a list could not be read, and the
    // reader that failed holds the reason.
    TSIC_READ_ERROR = -1,
};

}  // namespace store
