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
// bar.  The store keeps a command's values under its words from the second
// time they are asked for (KeptSeries) and carries them on over appended
// bars (the point operation at the new bars, from the recurrence states the
// store keeps; a window started at the first new bar); every range, -at too,
// is then read from them.
#pragma once

#include "runtime/series_value.h"
#include "wrappers/command.h"
#include "wrappers/range_options.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

// Where the values of a range of bars go while they are computed: output k
// of bar e at at[k][e - first] (an integer as the bytes of its 64-bit
// value), and at[outputs] 1 where the bar is computed, 0 where it is null.
// The columns are the call's own or those the store keeps for the command.
class SeriesCells {
public:
    SeriesCells(double* const* at, int outputs, std::int64_t first)
        : at_(at), outputs_(outputs), first_(first) {}

    void set(int output, std::int64_t bar, double value) { cell(output, bar) = value; }
    void set(int output, std::int64_t bar, std::int64_t value) {
        std::memcpy(&cell(output, bar), &value, sizeof value);
    }
    void set(int output, std::int64_t bar, int value) { set(output, bar, std::int64_t{value}); }
    // A bar where the indicator cannot be computed.
    void set_null(std::int64_t bar) { at_[outputs_][index(bar)] = 0.0; }

private:
    std::size_t index(std::int64_t bar) const { return static_cast<std::size_t>(bar - first_); }
    double& cell(int output, std::int64_t bar) {
        at_[outputs_][index(bar)] = 1.0;
        return at_[output][index(bar)];
    }

    double* const* at_;
    int outputs_;
    std::int64_t first_;
};

// The answer of `count` bars from bar `from` of columns laid out as
// SeriesCells writes them, output k read as kinds[k]: one flat list for a
// single output, else the list of the K lists, with the options' null value
// and NaN value.
int answer_columns(Tcl_Interp* interp, const SeriesOptions& options, const double* const* columns,
                   const runtime::SeriesKind* kinds, int outputs, std::size_t from,
                   std::size_t count);
// The answer at bar `bar` of such columns: what the point command answers
// there (its values, one or a list of them, or its calc error).
int answer_columns_at(Tcl_Interp* interp, const SeriesOptions& options,
                      const double* const* columns, const runtime::SeriesKind* kinds, int outputs,
                      bool list, std::size_t bar);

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

// The outputs of an operation, stored into the cells of one bar.
template <typename T>
void store_outputs(SeriesCells& cells, std::int64_t bar, const T& value) {
    cells.set(0, bar, value);
}

template <typename T>
void store_outputs(SeriesCells& cells, std::int64_t bar, const std::vector<T>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) cells.set(static_cast<int>(k), bar, values[k]);
}

template <typename A, typename B>
void store_outputs(SeriesCells& cells, std::int64_t bar, const std::pair<A, B>& values) {
    cells.set(0, bar, values.first);
    cells.set(1, bar, values.second);
}

template <typename T, std::size_t K>
void store_outputs(SeriesCells& cells, std::int64_t bar, const std::array<T, K>& values) {
    for (std::size_t k = 0; k < K; ++k) cells.set(static_cast<int>(k), bar, values[k]);
}

// How each of the K outputs of an operation whose output is T reads.
template <typename T>
constexpr runtime::SeriesKind kKindOf =
    std::is_floating_point_v<T> ? runtime::SeriesKind::kReal : runtime::SeriesKind::kInteger;

template <typename T, int K>
struct OutputKinds {
    static constexpr std::array<runtime::SeriesKind, K> kinds() {
        std::array<runtime::SeriesKind, K> all{};
        all.fill(kKindOf<T>);
        return all;
    }
};

template <typename T, int K>
struct OutputKinds<std::vector<T>, K> : OutputKinds<T, K> {};

template <typename A, typename B, int K>
struct OutputKinds<std::pair<A, B>, K> {
    static constexpr std::array<runtime::SeriesKind, K> kinds() { return {kKindOf<A>, kKindOf<B>}; }
};

// The bars from..to answered by a window slid along them; the bars before
// its first are null.
template <typename W>
void slide_window(W window, std::int64_t from, std::int64_t to, SeriesCells& cells) {
    const std::int64_t first = std::min(std::max(from, window.first()), to + 1);
    for (std::int64_t e = from; e < first; ++e) cells.set_null(e);
    if (first > to) return;
    store_outputs(cells, first, window.start(first));
    for (std::int64_t e = first + 1; e <= to; ++e) store_outputs(cells, e, window.next());
}

// The window that Make, a TSIC maker, gives for the words of a call.
template <auto Make, typename Call, std::size_t... I>
auto window_of(Call& call, std::index_sequence<I...>) {
    return ((*call.self).*Make)(std::get<I>(call.args)...);
}

// What the series of a command depends on besides the bars: the command
// (its format names it) and every word its operation reads.
template <const char* Format, typename Call, std::size_t... I>
store::KeptSeries::Key key_of(const Call& call, std::index_sequence<I...>) {
    static_assert(1 + sizeof(const char*) + sizeof(double) * sizeof...(I) <=
                  store::KeptSeries::Key::kBytes);
    store::KeptSeries::Key key;
    key.add('c').add(Format);
    (key.add(std::get<I>(call.args)), ...);
    return key;
}

// The bars from..to of an operation into cells: by its window where it has
// one, else by the point operation at each bar.  Answers kOk, or the
// status of the first bar that fails otherwise than by a calc error.
template <auto Op, auto Window, typename Call>
int fill_bars(Call& call, store::TSIC::Evaluation& evaluation, SeriesCells cells, std::int64_t from,
              std::int64_t to) {
    if constexpr (std::is_member_function_pointer_v<decltype(Window)>) {
        slide_window(window_of<Window>(call, std::make_index_sequence<Call::inputs>{}), from, to,
                     cells);
        return store::TSIC_OK;
    }
    for (std::int64_t e = from; e <= to; ++e) {
        evaluation.at(e);
        const int status = call.template invoke<Op>();
        if (status == store::TSIC_OK) {
            store_outputs(cells, e, call.output());
        } else if (status == store::TSIC_CALC_ERROR) {
            cells.set_null(e);
        } else {
            return status;
        }
    }
    return store::TSIC_OK;
}

// A failure at some bar while the store's columns of a command are carried
// on: nothing is kept for the command.
struct Unfinished {
    int status;
};

template <auto Op, const char* Format, int K, auto Window, typename... A>
int run(Tcl_Interp* interp, Tcl_Obj* const objv[], const SeriesOptions& options,
        const SeriesLimits& limits) {
    using Operation = detail::Call<Format, A...>;
    using Output = std::remove_cvref_t<decltype(std::declval<Operation&>().output())>;
    static constexpr std::array<runtime::SeriesKind, K> kKinds = OutputKinds<Output, K>::kinds();
    Operation call;
    if (call.parse(interp, 2 + static_cast<int>(Operation::inputs), objv) != TCL_OK ||
        check_series_words(interp, objv, Format, limits) != TCL_OK) {
        return TCL_ERROR;
    }
    SeriesBars bars;
    if (resolve_series_bars(interp, *call.self, options, &bars) != TCL_OK) return TCL_ERROR;
    store::TSIC& self = *call.self;
    store::TSIC::Evaluation evaluation(self);
    const store::KeptSeries::Key key =
        key_of<Format>(call, std::make_index_sequence<Operation::inputs>{});
    const auto first = static_cast<std::size_t>(bars.first);
    const double* columns[K + 1];
    const auto read = [&](const store::KeptSeries::Series& kept) {
        for (int k = 0; k <= K; ++k) columns[k] = kept.column(k);
    };
    if (bars.single) {
        const store::KeptSeries::Series* kept = self.command_series(key, K + 1);
        if (kept && kept->bars > first) {
            read(*kept);
            return answer_columns_at(interp, options, columns, kKinds.data(), K,
                                     !std::is_arithmetic_v<Output>, first);
        }
        evaluation.at(bars.first);
        const int status = call.template invoke<Op>();
        if (status != store::TSIC_OK) return status_error(interp, status);
        set_value_result(interp, call.output(), options.nan);
        return TCL_OK;
    }
    const std::size_t count =
        static_cast<std::size_t>(std::max<std::int64_t>(bars.last - bars.first + 1, 0));
    const auto make = [&](double* const* at, std::size_t kept, std::size_t, std::size_t n) {
        const int status = fill_bars<Op, Window>(call, evaluation, SeriesCells(at, K, 0),
                                                 static_cast<std::int64_t>(kept),
                                                 static_cast<std::int64_t>(n) - 1);
        if (status != store::TSIC_OK) throw Unfinished{status};
        return std::size_t{0};
    };
    const store::KeptSeries::Series* kept = nullptr;
    try {
        kept = self.command_series(key, K + 1, first + count, make);
    } catch (const Unfinished& failure) {
        return status_error(interp, failure.status);
    }
    if (kept) {
        read(*kept);
        return answer_columns(interp, options, columns, kKinds.data(), K, first, count);
    }
    // Into columns of the call's own.
    std::vector<double> own(static_cast<std::size_t>(K + 1) * count);
    double* at[K + 1];
    for (int k = 0; k <= K; ++k) {
        at[k] = own.data() + static_cast<std::size_t>(k) * count;
        columns[k] = at[k];
    }
    const int status = fill_bars<Op, Window>(call, evaluation, SeriesCells(at, K, bars.first),
                                             bars.first, bars.last);
    if (status != store::TSIC_OK) return status_error(interp, status);
    return answer_columns(interp, options, columns, kKinds.data(), K, 0, count);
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
    return runtime::Bind_Fail(interp, Message, "OVERLOAD");
}

// Picks one variant of an overloaded window maker.
template <typename... A, typename W>
constexpr auto window_maker(W (store::TSIC::*make)(A...) const) {
    return make;
}

// The series namespace's commands.
extern constinit const runtime::BindNamespace kSeriesNamespace;

}  // namespace wrappers
