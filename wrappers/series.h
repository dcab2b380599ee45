// The series commands: an indicator at every bar of a range in one call.
//
//   tickmetrics::series::NAME handle WORDS... ?-from P? ?-to P? ?-at P?
//                                            ?-nullvalue TEXT? ?-nanvalue TEXT?
//
// WORDS are those of the point command, checked first against limits that
// hold whatever the bars (a type word names a series, a period is not below
// the least the indicator takes).  The element for bar P is what the
// point command answers with pos at P, or the null value where it fails with
// "calc error!!": each bar is evaluated by the point operation itself, under
// an evaluation at that bar, so both agree to the bit by construction.  A
// windowed indicator whose row names its window (TSIC::NAME_window) instead
// slides that window along the bars, which gives the same values at O(1) a
// bar; -at always asks the point operation.
#pragma once

#include "runtime/series_value.h"
#include "wrappers/command.h"
#include "wrappers/range_options.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace wrappers {

using SeriesOptions = RangeOptions;
using SeriesBars = RangeBars;

// What the words of a series command must be whatever the bars: a type word
// names a series; each integer word, in word order, is at least its least
// value; each real word is finite and above 0, named in messages as given
// here; with `bounded`, the first real word is at most the second.  A row
// of the series table points at the limits of its command.
struct SeriesLimits {
    int least[3] = {};
    const char* reals[2] = {};
    bool bounded = false;
};

constexpr ClientData limits(const SeriesLimits& limits) {
    return const_cast<SeriesLimits*>(&limits);
}

// Splits the words after the handle into the indicator's words, counted
// into `words`, and the options.  The words are those of the point format,
// with an optional type word before them when `optional_type` is set.
int parse_series_options(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* format,
                         bool optional_type, int* words, SeriesOptions* options);
// Checks the words after the handle, converted by the point format, against
// the limits of the command, before any bar is read.
int check_series_words(Tcl_Interp* interp, Tcl_Obj* const objv[], const char* format,
                       const SeriesLimits& limits);
// The bars of the store that the options ask for.
int resolve_series_bars(Tcl_Interp* interp, const store::TSIC& self, const SeriesOptions& options,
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
    // One flat list for a single output, else the list of the K lists, with
    // the options' null value and NaN value.
    int answer(Tcl_Interp* interp, const SeriesOptions& options) const;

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
    void column(int output, runtime::SeriesBuilder& to) const;

    std::size_t bars_;
    std::vector<Kind> kinds_;
    std::vector<char> computed_;
    std::vector<Cell> cells_;
};

namespace series_detail {

inline Tcl_Obj* new_element(double value, Tcl_Obj* nan) { return new_range_real(value, nan); }
template <typename T>
Tcl_Obj* new_element(T value, Tcl_Obj*) {
    return new_value(value);
}

// The answer at a single bar: what the point command answers, NaN as asked.
template <typename T>
void set_value_result(Tcl_Interp* interp, const T& value, Tcl_Obj* nan) {
    Tcl_SetObjResult(interp, new_element(value, nan));
}

template <typename T>
void set_value_result(Tcl_Interp* interp, const std::vector<T>& values, Tcl_Obj* nan) {
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (const T& value : values) Tcl_ListObjAppendElement(nullptr, list, new_element(value, nan));
    Tcl_SetObjResult(interp, list);
}

template <typename A, typename B>
void set_value_result(Tcl_Interp* interp, const std::pair<A, B>& values, Tcl_Obj* nan) {
    Tcl_Obj* both[] = {new_element(values.first, nan), new_element(values.second, nan)};
    Tcl_SetObjResult(interp, Tcl_NewListObj(2, both));
}

// The outputs of an operation, stored into the columns of one bar.
template <typename T>
void store_outputs(SeriesColumns& columns, std::size_t bar, const T& value) {
    columns.set(0, bar, value);
}

template <typename T>
void store_outputs(SeriesColumns& columns, std::size_t bar, const std::vector<T>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) {
        columns.set(static_cast<int>(k), bar, values[k]);
    }
}

template <typename A, typename B>
void store_outputs(SeriesColumns& columns, std::size_t bar, const std::pair<A, B>& values) {
    columns.set(0, bar, values.first);
    columns.set(1, bar, values.second);
}

template <typename T, std::size_t K>
void store_outputs(SeriesColumns& columns, std::size_t bar, const std::array<T, K>& values) {
    for (std::size_t k = 0; k < K; ++k) columns.set(static_cast<int>(k), bar, values[k]);
}

// The bars of a range answered by a window slid along them; the bars before
// its first are null.
template <typename W>
void slide_window(W window, const SeriesBars& bars, SeriesColumns& columns) {
    const std::int64_t from = std::min(std::max(bars.first, window.first()), bars.last + 1);
    auto bar = [&](std::int64_t e) { return static_cast<std::size_t>(e - bars.first); };
    for (std::int64_t e = bars.first; e < from; ++e) columns.set_null(bar(e));
    if (from > bars.last) return;
    store_outputs(columns, bar(from), window.start(from));
    for (std::int64_t e = from + 1; e <= bars.last; ++e)
        store_outputs(columns, bar(e), window.next());
}

// The window that Make, a TSIC maker, gives for the words of a call.
template <auto Make, typename Call, std::size_t... I>
auto window_of(Call& call, std::index_sequence<I...>) {
    return ((*call.self).*Make)(std::get<I>(call.args)...);
}

template <auto Op, const char* Format, int K, auto Window, typename... A>
int run(Tcl_Interp* interp, Tcl_Obj* const objv[], const SeriesOptions& options,
        const SeriesLimits& limits) {
    using Operation = detail::Call<Format, A...>;
    Operation call;
    if (call.parse(interp, 2 + static_cast<int>(Operation::inputs), objv) != TCL_OK ||
        check_series_words(interp, objv, Format, limits) != TCL_OK) {
        return TCL_ERROR;
    }
    SeriesBars bars;
    if (resolve_series_bars(interp, *call.self, options, &bars) != TCL_OK) return TCL_ERROR;
    store::TSIC::Evaluation evaluation(*call.self);
    auto& out = call.output();
    if (bars.single) {
        evaluation.at(bars.first);
        int status = call.template invoke<Op>();
        if (status != store::kOk) return status_error(interp, status);
        set_value_result(interp, out, options.nan);
        return TCL_OK;
    }
    SeriesColumns columns(K, bars.last - bars.first + 1);
    if constexpr (std::is_member_function_pointer_v<decltype(Window)>) {
        slide_window(window_of<Window>(call, std::make_index_sequence<Operation::inputs>{}), bars,
                     columns);
        return columns.answer(interp, options);
    }
    for (std::int64_t e = bars.first; e <= bars.last; ++e) {
        evaluation.at(e);
        const auto bar = static_cast<std::size_t>(e - bars.first);
        int status = call.template invoke<Op>();
        if (status == store::kOk) {
            store_outputs(columns, bar, out);
        } else if (status == store::kCalcError) {
            columns.set_null(bar);
        } else {
            return status_error(interp, status);
        }
    }
    return columns.answer(interp, options);
}

template <auto Op, const char* Format, int K, auto Window, typename... A>
int dispatch(Tcl_Interp* interp, Tcl_Obj* const objv[], const SeriesOptions& options,
             const SeriesLimits& limits, int (store::TSIC::*)(A...) const) {
    return run<Op, Format, K, Window, A...>(interp, objv, options, limits);
}

// An operation that reads what the store keeps (and may keep more).
template <auto Op, const char* Format, int K, auto Window, typename... A>
int dispatch(Tcl_Interp* interp, Tcl_Obj* const objv[], const SeriesOptions& options,
             const SeriesLimits& limits, int (store::TSIC::*)(A...)) {
    return run<Op, Format, K, Window, A...>(interp, objv, options, limits);
}

template <auto Op, const char* Format, int K, auto Window>
int series_result(Tcl_Interp* interp, Tcl_Obj* const objv[], const SeriesOptions& options,
                  ClientData limits) {
    return guarded(interp, [&] {
        return dispatch<Op, Format, K, Window>(interp, objv, options,
                                               *static_cast<const SeriesLimits*>(limits), Op);
    });
}

}  // namespace series_detail

// The series command of an operation with K outputs, slid along the bars by
// its Window maker where it has one.  The client data is the command's
// SeriesLimits.
template <auto Op, const char* Format, int K = 1, auto Window = nullptr>
int series_command(ClientData limits, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    SeriesOptions options;
    int words = 0;
    if (parse_series_options(interp, objc, objv, Format, false, &words, &options) != TCL_OK) {
        return TCL_ERROR;
    }
    return series_detail::series_result<Op, Format, K, Window>(interp, objv, options, limits);
}

// The series command of an operation with two variants, one without and one
// with a type word, told apart by their number of words; a typed call with a
// word that names no series is a bad type, not a missing variant.
template <auto Plain, const char* PlainFormat, auto Typed, const char* TypedFormat,
          const char* Message, int K = 1, auto PlainWindow = nullptr, auto TypedWindow = nullptr>
int series_overloaded(ClientData limits, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    SeriesOptions options;
    int words = 0;
    if (parse_series_options(interp, objc, objv, PlainFormat, true, &words, &options) != TCL_OK) {
        return TCL_ERROR;
    }
    if (words == 1 && is_integer(objv[2])) {
        return series_detail::series_result<Plain, PlainFormat, K, PlainWindow>(interp, objv,
                                                                                options, limits);
    }
    if (words == 2 && is_integer(objv[3])) {
        return series_detail::series_result<Typed, TypedFormat, K, TypedWindow>(interp, objv,
                                                                                options, limits);
    }
    return runtime::report_error(interp, Message, "OVERLOAD");
}

// Picks one variant of an overloaded window maker.
template <typename... A, typename W>
constexpr auto window_maker(W (store::TSIC::*make)(A...) const) {
    return make;
}

// The series namespace's commands.
extern constinit const runtime::BindNamespace kSeriesNamespace;

}  // namespace wrappers
