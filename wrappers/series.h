// The series commands: an indicator at every bar of a range in one call.
//
//   tickmetrics::series::NAME handle WORDS... ?-from P? ?-to P? ?-at P? ?-nullvalue TEXT?
//
// WORDS are those of the point command.  The element for bar P is what the
// point command answers with pos at P, or the null value where it fails with
// "calc error!!": each bar is evaluated by the point operation itself, under
// an evaluation at that bar, so both agree to the bit by construction.  A
// windowed indicator whose row names its window (TSIC::NAME_window) instead
// slides that window along the bars, which gives the same values at O(1) a
// bar; -at always asks the point operation.
#pragma once

#include "wrappers/command.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

// The options of a series command, as given.
struct SeriesOptions {
    bool has_from = false, has_to = false, has_at = false;
    int from = 0, to = 0, at = 0;
    Tcl_Obj* null = nullptr;  // the -nullvalue word, or null for the empty string
};

// The bars to answer for, as series indices, once the store is known.
struct SeriesBars {
    bool single = false;  // -at: one bar, answered as the point command answers
    std::int64_t first = 0;
    std::int64_t last = -1;
};

// Splits the words after the handle into the indicator's words, counted
// into `words`, and the options.  The words are those of the point format,
// with an optional type letter before them when `optional_type` is set.
int Series_ParseOptions(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* format,
                        bool optional_type, int* words, SeriesOptions* options);
// The bars of the store that the options ask for.
int Series_ResolveBars(Tcl_Interp* interp, const TSIC& self, const SeriesOptions& options,
                       SeriesBars* bars);

// The answer of a range: K columns of one value per bar, kept as plain
// numbers while the bars are computed and made Tcl values afterwards, one
// column at a time, each into a list of its final size.
class SeriesColumns {
public:
    SeriesColumns(int outputs, std::int64_t bars);

    void set(int output, std::size_t bar, double value) { cell(output, bar, kDouble).real = value; }
    void set(int output, std::size_t bar, std::int64_t value) {
        cell(output, bar, kWide).integer = value;
    }
    void set(int output, std::size_t bar, int value) { cell(output, bar, kInt).integer = value; }
    // A bar where the indicator cannot be computed.
    void set_null(std::size_t bar) { computed_[bar] = 0; }
    // One flat list for a single output, else the list of the K lists.
    int answer(Tcl_Interp* interp, Tcl_Obj* null) const;

private:
    enum Kind : char { kDouble, kWide, kInt };
    union Cell {
        double real;
        std::int64_t integer;
    };

    Cell& cell(int output, std::size_t bar, Kind kind) {
        kinds_[output] = kind;
        computed_[bar] = 1;
        return cells_[static_cast<std::size_t>(output) * bars_ + bar];
    }
    Tcl_Obj* column(int output, Tcl_Obj* null, std::vector<Tcl_Obj*>& elements) const;

    std::size_t bars_;
    std::vector<Kind> kinds_;
    std::vector<char> computed_;
    std::vector<Cell> cells_;
};

namespace series_detail {

// The outputs of an operation, stored into the columns of one bar.
template <typename T>
void Store(SeriesColumns& columns, std::size_t bar, const T& value) {
    columns.set(0, bar, value);
}

template <typename T>
void Store(SeriesColumns& columns, std::size_t bar, const std::vector<T>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) {
        columns.set(static_cast<int>(k), bar, values[k]);
    }
}

template <typename A, typename B>
void Store(SeriesColumns& columns, std::size_t bar, const std::pair<A, B>& values) {
    columns.set(0, bar, values.first);
    columns.set(1, bar, values.second);
}

template <typename T, std::size_t K>
void Store(SeriesColumns& columns, std::size_t bar, const std::array<T, K>& values) {
    for (std::size_t k = 0; k < K; ++k) columns.set(static_cast<int>(k), bar, values[k]);
}

// The bars of a range answered by a window slid along them; the bars before
// its first are null.
template <typename W>
void Slide(W window, const SeriesBars& bars, SeriesColumns& columns) {
    const std::int64_t from = std::min(std::max(bars.first, window.first()), bars.last + 1);
    auto bar = [&](std::int64_t e) { return static_cast<std::size_t>(e - bars.first); };
    for (std::int64_t e = bars.first; e < from; ++e) columns.set_null(bar(e));
    if (from > bars.last) return;
    Store(columns, bar(from), window.start(from));
    for (std::int64_t e = from + 1; e <= bars.last; ++e) Store(columns, bar(e), window.next());
}

// The window that Make, a TSIC maker, gives for the words of a call.
template <auto Make, typename Call, std::size_t... I>
auto WindowOf(Call& call, std::index_sequence<I...>) {
    return ((*call.self).*Make)(std::get<I>(call.args)...);
}

template <auto Op, const char* Format, int K, auto Window, typename... A>
int Run(Tcl_Interp* interp, Tcl_Obj* const objv[], const SeriesOptions& options) {
    using Operation = detail::Call<Format, A...>;
    Operation call;
    if (call.parse(interp, 2 + static_cast<int>(Operation::inputs), objv) != TCL_OK) {
        return TCL_ERROR;
    }
    SeriesBars bars;
    if (Series_ResolveBars(interp, *call.self, options, &bars) != TCL_OK) return TCL_ERROR;
    TSIC::Evaluation evaluation(*call.self);
    auto& out = call.output();
    if (bars.single) {
        evaluation.at(bars.first);
        int status = call.template invoke<Op>();
        if (status != TSIC_OK) return StatusError(interp, status);
        SetResult(interp, out);
        return TCL_OK;
    }
    SeriesColumns columns(K, bars.last - bars.first + 1);
    if constexpr (std::is_member_function_pointer_v<decltype(Window)>) {
        Slide(WindowOf<Window>(call, std::make_index_sequence<Operation::inputs>{}), bars, columns);
        return columns.answer(interp, options.null);
    }
    for (std::int64_t e = bars.first; e <= bars.last; ++e) {
        evaluation.at(e);
        const auto bar = static_cast<std::size_t>(e - bars.first);
        int status = call.template invoke<Op>();
        if (status == TSIC_OK) {
            Store(columns, bar, out);
        } else if (status == TSIC_CALC_ERROR) {
            columns.set_null(bar);
        } else {
            return StatusError(interp, status);
        }
    }
    return columns.answer(interp, options.null);
}

template <auto Op, const char* Format, int K, auto Window, typename... A>
int Dispatch(Tcl_Interp* interp, Tcl_Obj* const objv[], const SeriesOptions& options,
             int (TSIC::*)(A...) const) {
    return Run<Op, Format, K, Window, A...>(interp, objv, options);
}

template <auto Op, const char* Format, int K, auto Window>
int Answer(Tcl_Interp* interp, Tcl_Obj* const objv[], const SeriesOptions& options) {
    return Guarded(interp,
                   [&] { return Dispatch<Op, Format, K, Window>(interp, objv, options, Op); });
}

}  // namespace series_detail

// The series command of an operation with K outputs, slid along the bars by
// its Window maker where it has one.
template <auto Op, const char* Format, int K = 1, auto Window = nullptr>
int SeriesCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    SeriesOptions options;
    int words = 0;
    if (Series_ParseOptions(interp, objc, objv, Format, false, &words, &options) != TCL_OK) {
        return TCL_ERROR;
    }
    return series_detail::Answer<Op, Format, K, Window>(interp, objv, options);
}

// The series command of an operation with two variants, one without and one
// with a type letter, told apart as the point dispatcher tells them.
template <auto Plain, const char* PlainFormat, auto Typed, const char* TypedFormat,
          const char* Message, int K = 1, auto PlainWindow = nullptr, auto TypedWindow = nullptr>
int SeriesOverloaded(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    SeriesOptions options;
    int words = 0;
    if (Series_ParseOptions(interp, objc, objv, PlainFormat, true, &words, &options) != TCL_OK) {
        return TCL_ERROR;
    }
    if (words == 1 && IsInteger(objv[2])) {
        return series_detail::Answer<Plain, PlainFormat, K, PlainWindow>(interp, objv, options);
    }
    if (words == 2 && IsLetter(objv[2]) && IsInteger(objv[3])) {
        return series_detail::Answer<Typed, TypedFormat, K, TypedWindow>(interp, objv, options);
    }
    return Bind_Fail(interp, Message, "OVERLOAD");
}

// Picks one variant of an overloaded window maker.
template <typename... A, typename W>
constexpr auto WindowMaker(W (TSIC::*make)(A...) const) {
    return make;
}

// The series namespace's commands.
extern const BindNamespace kSeriesNamespace;
