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

namespace runtime {

// How the numbers of a series read as elements.
enum class SeriesKind : unsigned char {
    kReal,     // a double; a NaN as the -nanvalue text where one is given
    kRounded,  // a double, an integer (plus the offset) where finite and in
               // range, else as a real
    kInteger,  // a 64-bit integer
};

struct SeriesBlock;
class SeriesReader;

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
    friend Tcl_Obj* gather_series(const SeriesReader&, const std::int64_t*, std::size_t, Tcl_Obj*);
    SeriesBlock* block_;
};

// What an element of a series value shows: a text (the null or the NaN
// text), or a number.
enum class SeriesShown : unsigned char { kText, kReal, kInteger };

// The numbers of a series value as a consumer reads them, bar by bar,
// without making elements.
class SeriesReader {
public:
    // Whether `value` is a series value (only ever on Tcl 9).
    static bool of(Tcl_Obj* value, SeriesReader* reader);
    // The text of a number as Tcl writes it, into a buffer of at least
    // TCL_DOUBLE_SPACE bytes.
    static const char* number_text(SeriesShown shown, double real, std::int64_t integer,
                                   char* buffer);

    std::size_t size() const { return size_; }
    // What element i shows; a number is stored in *real or *integer.
    SeriesShown shown(std::size_t i, double* real, std::int64_t* integer) const;
    // Element i as a new value (reference count 0), for the elements that
    // show a text.
    Tcl_Obj* element(std::size_t i) const;
    // Whether some element is null.
    bool has_nulls() const;

private:
    friend Tcl_Obj* gather_series(const SeriesReader&, const std::int64_t*, std::size_t, Tcl_Obj*);
    std::size_t at(std::size_t i) const { return reversed_ ? first_ + size_ - 1 - i : first_ + i; }
    const SeriesBlock* block_ = nullptr;
    std::size_t first_ = 0, size_ = 0;
    bool reversed_ = false;
};

// The elements of a series value that `index` names, a negative index the
// null text given (null for the empty string), as a series value; null when
// the value's own nulls show another text.  The gather of bars::align.
Tcl_Obj* gather_series(const SeriesReader& from, const std::int64_t* index, std::size_t n,
                       Tcl_Obj* null);

}  // namespace runtime
