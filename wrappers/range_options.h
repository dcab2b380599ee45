// The options that every command answering a range of bars takes, and the
// checks of the words before them that need no bars:
//
//   ... ?-from P? ?-to P? ?-at P? ?-nullvalue TEXT? ?-nanvalue TEXT?
//
// P is a pos value (0 the newest bar, -k the bar k places earlier).
#pragma once

#include "runtime/bind.h"

#include <cmath>
#include <cstdint>

namespace wrappers {

// The options as given.
struct RangeOptions {
    bool has_from = false, has_to = false, has_at = false;
    int from = 0, to = 0, at = 0;
    Tcl_Obj* null = nullptr;  // the -nullvalue word, or null for the empty string
    Tcl_Obj* nan = nullptr;   // the -nanvalue word, or null to keep NaN
};

// The bars to answer for, as series indices, once the store is known.
struct RangeBars {
    bool single = false;  // -at: one bar
    std::int64_t first = 0;
    std::int64_t last = -1;
};

// The usage text of the options, for wrong # args messages.
extern constinit const char kRangeUsage[];

// Whether a word is exactly one of the option names.
bool is_range_option_name(Tcl_Obj* word);
// Whether an extra word can only have been meant as an option: a dash and
// more, and no number.  It is then reported as a bad option.
bool looks_like_range_option(Tcl_Obj* word);
int bad_range_option(Tcl_Interp* interp, Tcl_Obj* word);
// The option pairs from objv[start] on; a later option overrides an earlier
// one of the same name.
int parse_range_options(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], int start,
                        RangeOptions* options);
// The bars of a store of `size` bars that the options name.  A -from, -to or
// -at that names no bar fails with {TICKMETRICS LISTLENGTH} and says which
// bars there are.
int resolve_range_bars(Tcl_Interp* interp, std::int64_t size, const RangeOptions& options,
                       RangeBars* bars);

// The value of a result element: the -nanvalue word for a NaN where one is
// given, else the number.
inline Tcl_Obj* new_range_real(double value, Tcl_Obj* nan) {
    return nan && std::isnan(value) ? nan : Tcl_NewDoubleObj(value);
}

// Checks of a parameter word that hold whatever the bars; each failure is
// {TICKMETRICS PARAM} and names the word.
//   A series: o h l c v, or open high low close volume; *letter its first.
int param_type(Tcl_Interp* interp, Tcl_Obj* word, char* letter);
//   An integer of at least `least`.
int param_at_least(Tcl_Interp* interp, const char* name, Tcl_Obj* word, int least);
//   A real number, finite and above 0.
int param_positive(Tcl_Interp* interp, const char* name, Tcl_Obj* word);
//   A real number no greater than the word `bound` names.
int param_at_most(Tcl_Interp* interp, const char* name, Tcl_Obj* word, const char* bound_name,
                  Tcl_Obj* bound);

}  // namespace wrappers
