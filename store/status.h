// Status codes of every TSIC operation.
#pragma once

enum : int {
    TSIC_OK = 0,
    TSIC_UNKNOWN_ERROR = 1,
    TSIC_CALC_ERROR = 2,
    TSIC_LISTLENGTH_ERROR = 3,
};
