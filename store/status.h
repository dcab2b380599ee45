// Status codes of every TSIC operation.
#pragma once

namespace store {

enum : int {
    kOk = 0,
    kUnknownError = 1,
    kCalcError = 2,
    kListLengthError = 3,
    // Not reported to scripts: a value of a list could not be read, and the
    // reader that failed holds the reason.
    kReadError = -1,
};

}  // namespace store
