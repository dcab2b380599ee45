// The series value: one block of numbers shared by every Tcl value that shows
// it or a slice of it.  The block is immutable once made and may outlive the
// interpreter, the store and the thread it was made in; its reference count
// is atomic, everything else about it is read only.  The Tcl values that
// show it are per thread, as every Tcl value is: each keeps its own view
// (first bar, count, direction) and, once asked for all of them at once, its
// own elements.
#include "runtime/series_value.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

struct SeriesBlock {
    union Cell {
        double real;
        std::int64_t integer;
    };

    SeriesBlock(std::size_t n, SeriesKind k, Tcl_Obj* null, Tcl_Obj* nan, std::int64_t o)
        : kind(k), has_nan_text(nan != nullptr), offset(o), size(n), cells(new Cell[n]) {
        if (null) null_text = Tcl_GetString(null);
        if (nan) nan_text = Tcl_GetString(nan);
    }

    bool is_null(std::size_t i) const {
        return !nulls.empty() && (nulls[i / 64] >> (i % 64) & 1) != 0;
    }

    mutable std::atomic<std::size_t> refs{1};
    SeriesKind kind;
    bool has_nan_text;
    std::int64_t offset;
    std::size_t size;
    std::unique_ptr<Cell[]> cells;
    std::vector<std::uint64_t> nulls;  // a bit a bar, none when no bar is null
    std::string null_text, nan_text;
};

namespace {

void release(const SeriesBlock* block) {
    if (block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
}

// What element i of a block is.
enum class Shown { kNull, kNanText, kReal, kInteger };

Shown shown_as(const SeriesBlock& b, std::size_t i, double* real, std::int64_t* integer) {
    if (b.is_null(i)) return Shown::kNull;
    const SeriesBlock::Cell cell = b.cells[i];
    if (b.kind == SeriesKind::kInteger) {
        *integer = cell.integer;
        return Shown::kInteger;
    }
    const double v = cell.real;
    if (b.kind == SeriesKind::kRounded && std::isfinite(v) && std::fabs(v) < 9.2e18) {
        *integer = static_cast<std::int64_t>(v) + b.offset;
        return Shown::kInteger;
    }
    if (b.has_nan_text && std::isnan(v)) return Shown::kNanText;
    *real = v;
    return Shown::kReal;
}

Tcl_Obj* new_text(const std::string& text) {
    return Tcl_NewStringObj(text.data(), static_cast<Tcl_Size>(text.size()));
}

// The kinds whose cells are shown as they are come first: an element read in
// a loop takes no more than the test for a null and the new value.
Tcl_Obj* new_element(const SeriesBlock& b, std::size_t i) {
    if (b.is_null(i)) return new_text(b.null_text);
    if (b.kind == SeriesKind::kInteger) return Tcl_NewWideIntObj(b.cells[i].integer);
    if (b.kind == SeriesKind::kReal && !b.has_nan_text) return Tcl_NewDoubleObj(b.cells[i].real);
    double real = 0.0;
    std::int64_t integer = 0;
    switch (shown_as(b, i, &real, &integer)) {
    case Shown::kNanText: return new_text(b.nan_text);
    case Shown::kInteger: return Tcl_NewWideIntObj(integer);
    default: return Tcl_NewDoubleObj(real);
    }
}

}  // namespace

SeriesBuilder::SeriesBuilder(std::size_t size, SeriesKind kind, Tcl_Obj* null, Tcl_Obj* nan,
                             std::int64_t offset)
    : block_(new SeriesBlock(size, kind, null, nan, offset)) {}

SeriesBuilder::~SeriesBuilder() {
    if (block_) release(block_);
}

// A pointer to a union is one to each of its members.
double* SeriesBuilder::reals() { return reinterpret_cast<double*>(block_->cells.get()); }

std::int64_t* SeriesBuilder::integers() {
    return reinterpret_cast<std::int64_t*>(block_->cells.get());
}

void SeriesBuilder::set_null(std::size_t bar) {
    if (block_->nulls.empty()) block_->nulls.assign((block_->size + 63) / 64, 0);
    block_->nulls[bar / 64] |= std::uint64_t{1} << (bar % 64);
}

#if TCL_MAJOR_VERSION > 8

namespace {

void retain(const SeriesBlock* block) { block->refs.fetch_add(1, std::memory_order_relaxed); }

// A Tcl value's view of a block, and its elements once asked for.
struct View {
    const SeriesBlock* block;
    std::size_t first, count;
    bool reversed;
    Tcl_Obj** elements;

    std::size_t at(std::size_t i) const { return reversed ? first + count - 1 - i : first + i; }
};

View* view_of(Tcl_Obj* value) { return static_cast<View*>(value->internalRep.twoPtrValue.ptr1); }

Tcl_Obj* new_value(const SeriesBlock* block, std::size_t first, std::size_t count, bool reversed);

Tcl_Size length(Tcl_Obj* value) { return static_cast<Tcl_Size>(view_of(value)->count); }

// An index past either end answers the empty element that lindex answers
// there: Tcl 9.0's lindex of several indices reads the element of an index
// past the end without looking whether there is one.
int index(Tcl_Interp*, Tcl_Obj* value, Tcl_Size index, Tcl_Obj** element) {
    const View& view = *view_of(value);
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < view.count;
    *element =
        inside ? new_element(*view.block, view.at(static_cast<std::size_t>(index))) : Tcl_NewObj();
    return TCL_OK;
}

int slice(Tcl_Interp*, Tcl_Obj* value, Tcl_Size from, Tcl_Size to, Tcl_Obj** slice) {
    const View& view = *view_of(value);
    const auto count = static_cast<Tcl_Size>(view.count);
    if (from < 0) from = 0;
    if (to >= count) to = count - 1;
    if (from > to) {
        *slice = Tcl_NewObj();
        return TCL_OK;
    }
    const auto n = static_cast<std::size_t>(to - from + 1);
    const std::size_t first = view.reversed
                                  ? view.first + view.count - static_cast<std::size_t>(to) - 1
                                  : view.first + static_cast<std::size_t>(from);
    *slice = new_value(view.block, first, n, view.reversed);
    return TCL_OK;
}

int reverse(Tcl_Interp*, Tcl_Obj* value, Tcl_Obj** reversed) {
    const View& view = *view_of(value);
    *reversed = new_value(view.block, view.first, view.count, !view.reversed);
    return TCL_OK;
}

int get_elements(Tcl_Interp*, Tcl_Obj* value, Tcl_Size* count, Tcl_Obj*** elements) {
    View& view = *view_of(value);
    if (!view.elements && view.count) {
        view.elements = static_cast<Tcl_Obj**>(Tcl_Alloc(view.count * sizeof(Tcl_Obj*)));
        for (std::size_t i = 0; i < view.count; ++i) {
            view.elements[i] = new_element(*view.block, view.at(i));
            Tcl_IncrRefCount(view.elements[i]);
        }
    }
    *count = static_cast<Tcl_Size>(view.count);
    *elements = view.elements;
    return TCL_OK;
}

// A change: the value becomes an ordinary list of the same elements, which
// then takes the change as any list does.
int replace(Tcl_Interp* interp, Tcl_Obj* value, Tcl_Size first, Tcl_Size count, Tcl_Size n,
            Tcl_Obj* const insert[]) {
    if (Tcl_ConvertToType(interp, value, Tcl_GetObjType("list")) != TCL_OK) return TCL_ERROR;
    return Tcl_ListObjReplace(interp, value, first, count, n, insert);
}

// The text of a number element, as Tcl writes the number.
const char* number_text(Shown shown, double real, std::int64_t integer, char* buffer) {
    return SeriesReader::number_text(
        shown == Shown::kInteger ? SeriesShown::kInteger : SeriesShown::kReal, real, integer,
        buffer);
}

// `in`: whether some element has the same text as the word.
int in(Tcl_Interp*, Tcl_Obj* word, Tcl_Obj* value, int* found) {
    const View& view = *view_of(value);
    const SeriesBlock& b = *view.block;
    Tcl_Size length = 0;
    const char* text = Tcl_GetStringFromObj(word, &length);
    const std::string_view wanted(text, static_cast<std::size_t>(length));
    char buffer[TCL_DOUBLE_SPACE + 2];
    *found = 0;
    for (std::size_t i = 0; i < view.count && !*found; ++i) {
        double real = 0.0;
        std::int64_t integer = 0;
        const Shown shown = shown_as(b, view.at(i), &real, &integer);
        if (shown == Shown::kNull) {
            *found = wanted == b.null_text;
        } else if (shown == Shown::kNanText) {
            *found = wanted == b.nan_text;
        } else {
            *found = wanted == number_text(shown, real, integer, buffer);
        }
    }
    return TCL_OK;
}

// A text as a list element, as a list writes it: first in the list (where
// a leading '#' is quoted) and after another element.  Made by Tcl's own
// lists of it, held while the string is written; nothing here throws.
class Quoted {
public:
    explicit Quoted(const std::string& text) {
        Tcl_Obj* pair[] = {Tcl_NewObj(), new_text(text)};
        alone_ = Tcl_NewListObj(1, pair + 1);
        after_ = Tcl_NewListObj(2, pair);
        Tcl_IncrRefCount(alone_);
        Tcl_IncrRefCount(after_);
        first_ = Tcl_GetStringFromObj(alone_, &first_length_);
        // After the empty element's "{} ".
        later_ = Tcl_GetStringFromObj(after_, &later_length_) + 3;
        later_length_ -= 3;
    }
    ~Quoted() {
        Tcl_DecrRefCount(alone_);
        Tcl_DecrRefCount(after_);
    }
    Quoted(const Quoted&) = delete;
    Quoted& operator=(const Quoted&) = delete;

    std::string_view at(std::size_t i) const {
        return i ? std::string_view(later_, static_cast<std::size_t>(later_length_))
                 : std::string_view(first_, static_cast<std::size_t>(first_length_));
    }

private:
    Tcl_Obj* alone_;
    Tcl_Obj* after_;
    const char* first_;
    const char* later_;
    Tcl_Size first_length_ = 0, later_length_ = 0;
};

void update_string(Tcl_Obj* value) {
    const View& view = *view_of(value);
    const SeriesBlock& b = *view.block;
    const Quoted null(b.null_text);
    const Quoted nan(b.nan_text);
    auto text_of = [&](Shown shown, std::size_t i, std::string_view* text) {
        if (shown == Shown::kNull) *text = null.at(i);
        if (shown == Shown::kNanText) *text = nan.at(i);
        return shown == Shown::kNull || shown == Shown::kNanText;
    };
    // The room for the string: numbers at their widest, texts as they are.
    std::size_t room = view.count;
    for (std::size_t i = 0; i < view.count; ++i) {
        double real = 0.0;
        std::int64_t integer = 0;
        std::string_view text;
        const bool shows_text = text_of(shown_as(b, view.at(i), &real, &integer), i, &text);
        const std::size_t width = shows_text ? text.size() : TCL_DOUBLE_SPACE;
        if (room > SIZE_MAX - width) Tcl_Panic("the string of a series exceeds the memory");
        room += width;
    }
    char* start = Tcl_InitStringRep(value, nullptr, room);
    if (!start) Tcl_Panic("no memory for the string of a series of %zu elements", view.count);
    char* out = start;
    char buffer[TCL_DOUBLE_SPACE + 2];
    for (std::size_t i = 0; i < view.count; ++i) {
        double real = 0.0;
        std::int64_t integer = 0;
        const Shown shown = shown_as(b, view.at(i), &real, &integer);
        std::string_view text;
        if (!text_of(shown, i, &text)) text = number_text(shown, real, integer, buffer);
        if (i) *out++ = ' ';
        out = std::copy(text.begin(), text.end(), out);
    }
    Tcl_InitStringRep(value, nullptr, static_cast<std::size_t>(out - start));
}

void duplicate(Tcl_Obj* from, Tcl_Obj* to);
void free(Tcl_Obj* value);

// No text is made a series value: only the package's commands make them.
const Tcl_ObjType kSeriesType = {
    "tickmetrics-series",
    free,
    duplicate,
    update_string,
    nullptr,
    TCL_OBJTYPE_V2(length, index, slice, reverse, get_elements, nullptr, replace, in)};

void set_view(Tcl_Obj* value, const SeriesBlock* block, std::size_t first, std::size_t count,
              bool reversed) {
    View* view = static_cast<View*>(Tcl_Alloc(sizeof(View)));
    *view = View{block, first, count, reversed, nullptr};
    value->internalRep.twoPtrValue.ptr1 = view;
    value->internalRep.twoPtrValue.ptr2 = nullptr;
    value->typePtr = &kSeriesType;
}

Tcl_Obj* new_value(const SeriesBlock* block, std::size_t first, std::size_t count, bool reversed) {
    retain(block);
    Tcl_Obj* value = Tcl_NewObj();
    Tcl_InvalidateStringRep(value);
    set_view(value, block, first, count, reversed);
    return value;
}

void duplicate(Tcl_Obj* from, Tcl_Obj* to) {
    const View& view = *view_of(from);
    retain(view.block);
    set_view(to, view.block, view.first, view.count, view.reversed);
}

void free(Tcl_Obj* value) {
    View* view = view_of(value);
    if (view->elements) {
        for (std::size_t i = 0; i < view->count; ++i) Tcl_DecrRefCount(view->elements[i]);
        Tcl_Free(view->elements);
    }
    release(view->block);
    Tcl_Free(view);
    value->typePtr = nullptr;
}

}  // namespace

Tcl_Obj* SeriesBuilder::value() {
    SeriesBlock* block = block_;
    block_ = nullptr;
    Tcl_Obj* value = Tcl_NewObj();
    Tcl_InvalidateStringRep(value);
    set_view(value, block, 0, block->size, false);
    return value;
}

bool SeriesReader::of(Tcl_Obj* value, SeriesReader* reader) {
    if (value->typePtr != &kSeriesType) return false;
    const View& view = *view_of(value);
    reader->block_ = view.block;
    reader->first_ = view.first;
    reader->size_ = view.count;
    reader->reversed_ = view.reversed;
    return true;
}

#else

// On Tcl 8.6 the block is made an ordinary list at once; the null and NaN
// texts are one value each, shared by the elements that show them.
Tcl_Obj* SeriesBuilder::value() {
    const std::unique_ptr<SeriesBlock, void (*)(const SeriesBlock*)> block(block_, release);
    block_ = nullptr;
    const SeriesBlock& b = *block;
    // As long a list as Tcl 8.6 makes.
    if (b.size > static_cast<std::size_t>(INT_MAX) / sizeof(Tcl_Obj*)) {
        Tcl_Panic("max length of a Tcl list exceeded");
    }
    Tcl_Obj** elements = reinterpret_cast<Tcl_Obj**>(
        Tcl_Alloc(static_cast<unsigned>(b.size * sizeof(Tcl_Obj*) + 1)));
    Tcl_Obj* null = new_text(b.null_text);
    Tcl_Obj* nan = new_text(b.nan_text);
    Tcl_IncrRefCount(null);
    Tcl_IncrRefCount(nan);
    for (std::size_t i = 0; i < b.size; ++i) {
        if (b.is_null(i)) {
            elements[i] = null;
            continue;
        }
        if (b.kind == SeriesKind::kReal && !b.has_nan_text) {
            elements[i] = Tcl_NewDoubleObj(b.cells[i].real);
            continue;
        }
        double real = 0.0;
        std::int64_t integer = 0;
        switch (shown_as(b, i, &real, &integer)) {
        case Shown::kNanText: elements[i] = nan; break;
        case Shown::kInteger: elements[i] = Tcl_NewWideIntObj(integer); break;
        default: elements[i] = Tcl_NewDoubleObj(real); break;
        }
    }
    Tcl_Obj* list = Tcl_NewListObj(static_cast<Tcl_Size>(b.size), elements);
    Tcl_Free(reinterpret_cast<char*>(elements));
    Tcl_DecrRefCount(null);
    Tcl_DecrRefCount(nan);
    return list;
}

bool SeriesReader::of(Tcl_Obj*, SeriesReader*) { return false; }

#endif

SeriesShown SeriesReader::shown(std::size_t i, double* real, std::int64_t* integer) const {
    switch (shown_as(*block_, at(i), real, integer)) {
    case Shown::kInteger: return SeriesShown::kInteger;
    case Shown::kReal: return SeriesShown::kReal;
    default: return SeriesShown::kText;
    }
}

Tcl_Obj* SeriesReader::element(std::size_t i) const { return new_element(*block_, at(i)); }

const char* SeriesReader::number_text(SeriesShown shown, double real, std::int64_t integer,
                                      char* buffer) {
    if (shown == SeriesShown::kInteger) {
        std::snprintf(buffer, TCL_DOUBLE_SPACE, "%" PRId64, integer);
    } else {
        Tcl_PrintDouble(nullptr, real, buffer);
    }
    return buffer;
}

bool SeriesReader::has_nulls() const {
    if (block_->nulls.empty()) return false;
    for (std::size_t i = 0; i < size_; ++i) {
        if (block_->is_null(at(i))) return true;
    }
    return false;
}

Tcl_Obj* gather_series(const SeriesReader& from, const std::int64_t* index, std::size_t n,
                       Tcl_Obj* null) {
    const SeriesBlock& b = *from.block_;
    if (from.has_nulls() && b.null_text != (null ? Tcl_GetString(null) : "")) return nullptr;
    SeriesBuilder to(n, b.kind, null, nullptr, b.offset);
    SeriesBlock& block = *to.block_;
    block.has_nan_text = b.has_nan_text;
    block.nan_text = b.nan_text;
    for (std::size_t k = 0; k < n; ++k) {
        if (index[k] < 0 || b.is_null(from.at(static_cast<std::size_t>(index[k])))) {
            to.set_null(k);
        } else {
            block.cells[k] = b.cells[from.at(static_cast<std::size_t>(index[k]))];
        }
    }
    return to.value();
}

}  // namespace runtime
