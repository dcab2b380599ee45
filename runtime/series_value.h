// A whole series as one Tcl value.  On Tcl 9 the value is a list whose
// numbers stay in one shared, immutable block (one double or integer a bar,
// a bit a bar for the nulls) and whose elements, slices and string are made
// only when they are read; a change (lset, lappend, lreplace) makes it an
// ordinary list first.  On Tcl 8.6 it is an ordinary list from the start.
// Either way every element, and the string, is what a list of
// Tcl_NewDoubleObj (or Tcl_NewWideIntObj) elements gives.
#pragma once

#include "runtime/bind.h"

#include <cstddef>
#include <cstdint>

// How the numbers of a series read as elements.
enum class SeriesKind : unsigned char {
    real,     // a double; a NaN as the -nanvalue text where one is given
    rounded,  // a double, an integer (plus the offset) where finite and in
              // range, else as a real
    integer,  // a 64-bit integer
};

struct SeriesBlock;

// A series being made: its numbers written in place, its nulls marked, then
// made one Tcl value.  The null and NaN texts are those of the elements that
// show them (null: the empty string; nan: none, NaN kept as a number).
// Construction may throw std::bad_alloc; nothing after it does.
class SeriesBuilder {
public:
    SeriesBuilder(std::size_t size, SeriesKind kind, Tcl_Obj* null, Tcl_Obj* nan,
                  std::int64_t offset = 0);
    ~SeriesBuilder();
    SeriesBuilder(const SeriesBuilder&) = delete;
    SeriesBuilder& operator=(const SeriesBuilder&) = delete;

    double* reals();
    std::int64_t* integers();
    void set_null(std::size_t bar);
    // The value, whose reference count is 0; the builder is empty after it.
    Tcl_Obj* value();

private:
    SeriesBlock* block_;
};

// The numbers of a series value as a consumer reads them, bar by bar,
// without making elements.
class SeriesReader {
public:
    // Whether `value` is a series value (only ever on Tcl 9).
    static bool Of(Tcl_Obj* value, SeriesReader* reader);

    std::size_t size() const { return size_; }
    SeriesKind kind() const;
    bool is_null(std::size_t i) const;
    // Whether element i shows the -nanvalue text: a real NaN of a value made
    // with one.
    bool is_nan_text(std::size_t i) const;
    double real(std::size_t i) const;
    std::int64_t integer(std::size_t i) const;
    // The number of the leading nulls, and whether there are nulls after them.
    std::size_t leading_nulls() const;
    bool later_nulls() const;
    // The null text, and the NaN text or null.
    const char* null_text(Tcl_Size* length) const;
    const char* nan_text(Tcl_Size* length) const;

private:
    std::size_t at(std::size_t i) const { return reversed_ ? first_ + size_ - 1 - i : first_ + i; }
    const SeriesBlock* block_ = nullptr;
    std::size_t first_ = 0, size_ = 0;
    bool reversed_ = false;
};
