// The ta command procedure: the sources of a call aligned at their newest
// bars, the function's series computed over them from their first bar, and
// the elements of the bars asked for answered as lists of their final size.
#include "wrappers/ta.h"

#include "kernels/price_units.h"
#include "runtime/series_value.h"
#include "ta/beyond.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace wrappers {

namespace {

// The sources of a call aligned at their newest bars: element j stands for
// element offset[s] + j of source s; the function sees them from element
// `warm` on, where every source has begun.
struct Alignment {
    std::int64_t size = 0;
    std::int64_t offset[kTaMaxSources] = {};
    std::int64_t warm = 0;
};

Alignment align(const TaCall& call) {
    Alignment a;
    a.size = call.sources[0].size;
    for (int s = 1; s < call.source_count; ++s) a.size = std::min(a.size, call.sources[s].size);
    for (int s = 0; s < call.source_count; ++s) {
        const TaSource& source = call.sources[s];
        a.offset[s] = source.size - a.size;
        a.warm = std::max(a.warm, source.warm - a.offset[s]);
    }
    return a;
}

// Where a call reads one of its function's series: the source and, for a
// store, the letter of its series.
struct Reading {
    int source = 0;
    char price = 'c';
};

Reading reading_of(const TaCall& call, unsigned bit) {
    static const struct {
        unsigned bit;
        char price;
    } kLetters[] = {
        {ta::kOpen, 'o'}, {ta::kHigh, 'h'}, {ta::kLow, 'l'}, {ta::kClose, 'c'}, {ta::kVolume, 'v'}};
    if (call.lists) {
        unsigned bits[kTaMaxSources];
        const int n = ta_inputs(*call.function, bits);
        return {static_cast<int>(std::find(bits, bits + n, bit) - bits), 0};
    }
    for (const auto& l : kLetters) {
        if (l.bit == bit) return {0, l.price};
    }
    return {bit == ta::kReal2 ? 1 : 0, call.options.price};
}

// Whether n values read from a source are whole numbers of 32 bits: a
// store's ticks at one tick a unit and its volumes are, a list's are as its
// numbers are, and a store's prices at another scale as they are in price
// units (so that a store and its columns as lists compute alike).
bool whole_numbers(const TaSource& source, const Reading& r, const double* values, std::size_t n) {
    if (!source.store) return source.whole;
    if (r.price == 'v' || source.store->scale() == 1) return true;
    return std::all_of(values, values + n, [](double v) { return v == std::trunc(v); });
}

// The columns a function's series is made of: its outputs, then the state
// columns of a recurrence.
int columns_of(const TaCall& call) {
    return call.function->output_count() + call.function->state_count_under(call.params);
}

// A real element: the -nanvalue word for a NaN where one is given; a NaN of
// either sign is answered as NaN.
// An element without a value (ta::absent) is the null value.
Tcl_Obj* real(double v, Tcl_Obj* nan, Tcl_Obj* null) {
    if (!std::isnan(v)) return Tcl_NewDoubleObj(v);
    if (ta::absent(v)) return null;
    return nan ? nan : Tcl_NewDoubleObj(std::numeric_limits<double>::quiet_NaN());
}

// A function's series over aligned elements: value j - begin of each
// output column stands for aligned element j, from begin on.
struct Computed {
    std::int64_t begin = 0;
    std::int64_t first = 0;  // the aligned element the function read first
    const double* values[ta::kMaxOutputs] = {};
};

// The series of one call, read as doubles from aligned element `warm` on
// for n elements, and the function computed over them.
class Work {
public:
    Work(const TaCall& call, const Alignment& a, std::int64_t end)
        : call_(call), a_(a), n_(end > a.warm ? static_cast<std::size_t>(end - a.warm) : 0) {}

    // Writes the function's columns (its outputs, then its state columns for a
    // recurrence), `stride` elements apart, and returns the first defined
    // element of the outputs.
    std::size_t compute(const ta::CandleSettings* candle, double* out, std::size_t stride) {
        const ta::Function& row = *call_.function;
        copied_ = 0;
        ta::Inputs in;
        in.n = n_;
        in.candle = candle;
        static const struct {
            unsigned bit;
            const double* ta::Inputs::*field;
        } kFields[] = {{ta::kOpen, &ta::Inputs::open},     {ta::kHigh, &ta::Inputs::high},
                       {ta::kLow, &ta::Inputs::low},       {ta::kClose, &ta::Inputs::close},
                       {ta::kVolume, &ta::Inputs::volume}, {ta::kReal, &ta::Inputs::real},
                       {ta::kReal2, &ta::Inputs::real2}};
        in.whole = true;
        for (const auto& f : kFields) {
            if (!(row.inputs & f.bit)) continue;
            const Reading r = reading_of(call_, f.bit);
            in.*f.field = read(r);
            in.whole = in.whole && whole_numbers(call_.sources[r.source], r, in.*f.field, n_);
        }
        double* columns[ta::kMaxOutputs + ta::kMaxStates] = {};
        for (int k = 0; k < columns_of(call_); ++k) columns[k] = out + k * stride;
        if (!n_) return 0;
        return row.resume ? row.resume(in, call_.params, columns, 0)
                          : row.compute(in, call_.params, columns);
    }

    // Computes into a buffer of the call's own.
    Computed compute(const ta::CandleSettings* candle) {
        outputs_.reset(new double[static_cast<std::size_t>(columns_of(call_)) * n_]);
        return computed(compute(candle, outputs_.get(), n_), outputs_.get(), n_, a_.warm);
    }

    // The columns of n elements each at out, standing for aligned elements
    // from `first` on, defined from their element begin on.
    Computed computed(std::size_t begin, const double* out, std::size_t n,
                      std::int64_t first) const {
        Computed c;
        c.begin = first + static_cast<std::int64_t>(begin);
        c.first = first;
        for (int k = 0; k < call_.function->output_count(); ++k) c.values[k] = out + k * n + begin;
        return c;
    }

private:
    // A series from the first element the function reads: a list's own
    // doubles, or else a copy of the call's own of a store's prices in price
    // units, its volumes as they are.
    const double* read(Reading r) {
        const TaSource& source = call_.sources[r.source];
        const std::int64_t from = a_.offset[r.source] + a_.warm;
        if (!source.store) return source.values.data() + from;
        const std::int64_t scale = r.price == 'v' ? 1 : source.store->scale();
        std::unique_ptr<double[]>& to = copies_[copied_++];
        to.reset(new double[n_]);
        const int* ticks = source.store->series(r.price).data() + from;
        for (std::size_t i = 0; i < n_; ++i) to[i] = kernels::price_of_ticks(ticks[i], scale);
        return to.get();
    }

    const TaCall& call_;
    const Alignment& a_;
    std::size_t n_;
    // The copies of store prices, one for each input at most.
    std::unique_ptr<double[]> copies_[7];
    int copied_ = 0;
    std::unique_ptr<double[]> outputs_;
};

// The series of a call over one store (the same store for both sources of a
// function of two): the store's own, kept with it.
Computed store_series(const TaCall& call, const ta::CandleSettings* candle,
                      std::unique_ptr<double[]>& own) {
    const store::TSIC::TaSeries series = call.sources[0].store->ta_series(
        {call.function, call.params, call.options.price, candle}, own);
    Computed out;
    out.begin = static_cast<std::int64_t>(series.begin);
    for (int k = 0; k < call.function->output_count(); ++k)
        out.values[k] = series.outputs[k] + series.begin;
    return out;
}

// The Tcl values of an answer: the null value and the -nanvalue text shared
// by every element that shows them.
class Answer {
public:
    Answer(const TaCall& call, const Computed& series) : call_(call), series_(series) {
        null_ = call.options.range.null ? call.options.range.null : Tcl_NewObj();
        Tcl_IncrRefCount(null_);
    }
    ~Answer() {
        Tcl_DecrRefCount(null_);
        for (Tcl_Obj* v : small_) {
            if (v) Tcl_DecrRefCount(v);
        }
    }
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;

    Tcl_Obj* element(int output, std::int64_t j) const {
        if (j < begin(output)) return null_;
        return value(output, series_.values[output][j - series_.begin], false);
    }

    // The series of bars first..last of one output, made a value by the
    // caller: the bars before the first defined one and the elements
    // without a value null, a NaN of either sign as NaN.
    std::unique_ptr<runtime::SeriesBuilder> column(int output, const RangeBars& bars) const {
        const auto n = static_cast<std::size_t>(bars.last + 1 - bars.first);
        const bool index = call_.function->outputs[output].type == ta::OutputType::kIndex;
        auto to = std::make_unique<runtime::SeriesBuilder>(
            n, is_integer(output) ? runtime::SeriesKind::kRounded : runtime::SeriesKind::kReal,
            call_.options.range.null, call_.options.range.nan, index ? series_.first : 0);
        const std::int64_t defined = std::clamp(begin(output), bars.first, bars.last + 1);
        for (std::int64_t j = bars.first; j < defined; ++j) {
            to->set_null(static_cast<std::size_t>(j - bars.first));
        }
        const double* v = series_.values[output] + (defined - series_.begin);
        const double* end = v + (bars.last + 1 - defined);
        double* out = to->reals() + (defined - bars.first);
        constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
        for (auto k = static_cast<std::size_t>(defined - bars.first); v < end; ++k) {
            const double x = *v++;
            if (ta::absent(x)) to->set_null(k);
            *out++ = std::isnan(x) ? kNan : x;
        }
        return to;
    }

    // The K values or lists, or the dict of them by output name.
    Tcl_Obj* outputs(Tcl_Obj* const* values) const {
        const int k = call_.function->output_count();
        if (!call_.options.dict) {
            return k == 1 ? values[0] : Tcl_NewListObj(k, values);
        }
        Tcl_Obj* pairs[2 * ta::kMaxOutputs];
        for (int i = 0; i < k; ++i) {
            pairs[2 * i] = Tcl_NewStringObj(call_.function->outputs[i].name, -1);
            pairs[2 * i + 1] = values[i];
        }
        return Tcl_NewListObj(2 * k, pairs);
    }

private:
    // The first element of the output that is defined.
    std::int64_t begin(int output) const {
        return series_.begin +
               static_cast<std::int64_t>(call_.function->lead_of(call_.params, output));
    }

    bool is_integer(int output) const {
        return call_.function->outputs[output].type != ta::OutputType::kReal;
    }

    // An element's value; integers shared within a column.
    Tcl_Obj* value(int output, double v, bool share) const {
        if (is_integer(output) && std::isfinite(v) && std::fabs(v) < 9.2e18) {
            const bool index = call_.function->outputs[output].type == ta::OutputType::kIndex;
            return integer(static_cast<Tcl_WideInt>(v) + (index ? series_.first : 0), share);
        }
        return real(v, call_.options.range.nan, null_);
    }

    // An integer's value; the small ones (a pattern's answers) shared by
    // every element of a column that holds them.
    Tcl_Obj* integer(Tcl_WideInt v, bool share) const {
        if (!share || v < -kSmall || v > kSmall) return Tcl_NewWideIntObj(v);
        if (small_.empty()) small_.resize(2 * kSmall + 1);
        Tcl_Obj*& shared = small_[static_cast<std::size_t>(v + kSmall)];
        if (!shared) {
            shared = Tcl_NewWideIntObj(v);
            Tcl_IncrRefCount(shared);
        }
        return shared;
    }

    static constexpr Tcl_WideInt kSmall = 200;
    const TaCall& call_;
    const Computed& series_;
    Tcl_Obj* null_;
    mutable std::vector<Tcl_Obj*> small_;
};

int run(Tcl_Interp* interp, const ta::Function& row, int objc, Tcl_Obj* const objv[]) {
    TaCall call;
    if (parse_ta_call(interp, row, objc, objv, &call) != TCL_OK) return TCL_ERROR;
    ta::CandleSettings settings;
    const bool pattern = is_ta_pattern(row);
    if (pattern && ta_candle_settings(interp, call.options.candle, &settings) != TCL_OK) {
        return TCL_ERROR;
    }
    const ta::CandleSettings* candle = pattern ? &settings : nullptr;
    const Alignment a = align(call);
    RangeBars bars;
    if (resolve_range_bars(interp, a.size, call.options.range, &bars) != TCL_OK) return TCL_ERROR;
    // -from after -to names no bar.
    bars.last = std::max(bars.last, bars.first - 1);
    // A store's series is kept with it, computed over all its bars; a list's
    // is computed up to the last bar asked for, or over all its elements for
    // a function that looks ahead.
    const bool keep = call.sources[0].store &&
                      (call.source_count == 1 ||
                       (call.source_count == 2 && call.sources[1].store == call.sources[0].store));
    std::unique_ptr<double[]> own;
    Work work(call, a, row.looks_ahead() ? a.size : bars.last + 1);
    const Computed series = keep ? store_series(call, candle, own) : work.compute(candle);
    // Every memory the answer needs is had before the first Tcl value is made.
    Answer answer(call, series);
    std::unique_ptr<runtime::SeriesBuilder> columns[ta::kMaxOutputs];
    for (int i = 0; i < row.output_count() && !bars.single; ++i) {
        columns[i] = answer.column(i, bars);
    }
    Tcl_Obj* values[ta::kMaxOutputs];
    for (int i = 0; i < row.output_count(); ++i) {
        values[i] = bars.single ? answer.element(i, bars.first) : columns[i]->value();
    }
    Tcl_SetObjResult(interp, answer.outputs(values));
    return TCL_OK;
}

}  // namespace

int ta_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    const auto& row = *static_cast<const ta::Function*>(data);
    return guarded(interp, [&] { return run(interp, row, objc, objv); });
}

}  // namespace wrappers
