// The ta command procedure: the sources of a call aligned at their newest
// bars, the function's series computed over them from their first bar, and
// the elements of the bars asked for answered as lists of their final size.
#include "wrappers/ta.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The sources of a call aligned at their newest bars: element j stands for
// element offset[s] + j of source s; the function sees them from element
// `warm` on, where every source has begun.
struct Alignment {
    std::int64_t size = 0;
    std::int64_t offset[2] = {0, 0};
    std::int64_t warm = 0;
};

Alignment Align(const TaCall& call) {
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

int NeedsStore(Tcl_Interp* interp, Tcl_Obj* const objv[]) {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s reads a store's prices: expected a handle or an "
                                           "object command but got a list",
                                           Tcl_GetString(objv[0])));
    Tcl_SetErrorCode(interp, "TICKMETRICS", "TYPE", nullptr);
    return TCL_ERROR;
}

constexpr unsigned kPrices = ta::kOpen | ta::kHigh | ta::kLow | ta::kClose | ta::kVolume;

// The series of one call, copied as doubles, and the columns of its outputs:
// n elements each, element k standing for aligned element warm + k.
class Work {
public:
    Work(const TaCall& call, const Alignment& a, std::int64_t end)
        : call_(call), a_(a), n_(end > a.warm ? static_cast<std::size_t>(end - a.warm) : 0) {}

    // Computes the function's columns; the first defined one is answered by
    // begin(), as an aligned element.
    void compute(const ta::CandleSettings* candle) {
        const ta::Function& row = *call_.function;
        int series = 0;
        for (unsigned bits = row.inputs; bits; bits &= bits - 1) ++series;
        // Every element is written before it is read: no need to clear them.
        inputs_.reset(new double[static_cast<std::size_t>(series) * n_]);
        outputs_.reset(new double[static_cast<std::size_t>(row.output_count()) * n_]);
        ta::Inputs in;
        in.n = n_;
        in.candle = candle;
        double* next = inputs_.get();
        static const struct {
            unsigned bit;
            char price;
            const double* ta::Inputs::*field;
        } kPriceInputs[] = {{ta::kOpen, 'o', &ta::Inputs::open},
                            {ta::kHigh, 'h', &ta::Inputs::high},
                            {ta::kLow, 'l', &ta::Inputs::low},
                            {ta::kClose, 'c', &ta::Inputs::close},
                            {ta::kVolume, 'v', &ta::Inputs::volume}};
        for (const auto& p : kPriceInputs) {
            if (row.inputs & p.bit) in.*p.field = copy(0, p.price, next);
        }
        if (row.inputs & ta::kReal) in.real = copy(0, call_.options.price, next);
        if (row.inputs & ta::kReal2) in.real2 = copy(1, call_.options.price, next);
        double* out[ta::kMaxOutputs] = {};
        for (int k = 0; k < row.output_count(); ++k) out[k] = outputs_.get() + k * n_;
        begin_ = n_ ? row.compute(in, call_.params, out) : 0;
    }

    std::int64_t begin() const { return a_.warm + static_cast<std::int64_t>(begin_); }
    // The values of an output from aligned element begin() on.
    const double* values(int output) const {
        return outputs_.get() + static_cast<std::size_t>(output) * n_ + begin_;
    }

private:
    const double* copy(int s, char price, double*& next) {
        const TaSource& source = call_.sources[s];
        const std::int64_t from = a_.offset[s] + a_.warm;
        if (!source.store) return source.values.data() + from;
        double* to = next;
        next += n_;
        const std::int32_t* x = source.store->series(price).data() + from;
        for (std::size_t k = 0; k < n_; ++k) to[k] = x[k];
        return to;
    }

    const TaCall& call_;
    const Alignment& a_;
    std::size_t n_;
    std::size_t begin_ = 0;
    std::unique_ptr<double[]> inputs_;
    std::unique_ptr<double[]> outputs_;
};

// The Tcl values of an answer: the null value and the -nanvalue text shared
// by every element that shows them.
class Answer {
public:
    Answer(const TaCall& call, const Work& work) : call_(call), work_(work) {
        null_ = call.options.range.null ? call.options.range.null : Tcl_NewObj();
        Tcl_IncrRefCount(null_);
    }
    ~Answer() { Tcl_DecrRefCount(null_); }
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;

    Tcl_Obj* element(int output, std::int64_t j) const {
        if (j < work_.begin()) return null_;
        return value(output, work_.values(output)[j - work_.begin()]);
    }

    // The elements of bars first..last, one list per output.
    Tcl_Obj* column(int output, const RangeBars& bars, std::vector<Tcl_Obj*>& elements) const {
        const std::int64_t defined = std::clamp(work_.begin(), bars.first, bars.last + 1);
        Tcl_Obj** e = elements.data();
        for (std::int64_t j = bars.first; j < defined; ++j) *e++ = null_;
        const double* v = work_.values(output) + (defined - work_.begin());
        for (std::int64_t j = defined; j <= bars.last; ++j) *e++ = value(output, *v++);
        return Tcl_NewListObj(static_cast<Tcl_Size>(elements.size()), elements.data());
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
    Tcl_Obj* value(int output, double v) const {
        if (call_.function->outputs[output].type == ta::OutputType::integer && std::isfinite(v) &&
            std::fabs(v) < 9.2e18) {
            return Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(v));
        }
        return Range_NewReal(v, call_.options.range.nan);
    }

    const TaCall& call_;
    const Work& work_;
    Tcl_Obj* null_;
};

int Run(Tcl_Interp* interp, const ta::Function& row, int objc, Tcl_Obj* const objv[]) {
    TaCall call;
    if (Ta_Parse(interp, row, objc, objv, &call) != TCL_OK) return TCL_ERROR;
    if ((row.inputs & kPrices) && !call.sources[0].store) return NeedsStore(interp, objv);
    ta::CandleSettings candle;
    if (Ta_IsPattern(row) && Ta_CandleSettings(interp, call.options.candle, &candle) != TCL_OK) {
        return TCL_ERROR;
    }
    const Alignment a = Align(call);
    RangeBars bars;
    if (Range_ResolveBars(interp, a.size, call.options.range, &bars) != TCL_OK) return TCL_ERROR;
    Work work(call, a, bars.last + 1);
    work.compute(Ta_IsPattern(row) ? &candle : nullptr);
    // Every memory the answer needs is had before the first Tcl value is made.
    const int k = row.output_count();
    std::vector<Tcl_Obj*> elements(static_cast<std::size_t>(bars.last - bars.first + 1));
    Answer answer(call, work);
    Tcl_Obj* values[ta::kMaxOutputs];
    for (int i = 0; i < k; ++i) {
        values[i] = bars.single ? answer.element(i, bars.first) : answer.column(i, bars, elements);
    }
    Tcl_SetObjResult(interp, answer.outputs(values));
    return TCL_OK;
}

}  // namespace

int Ta_Command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    const auto& row = *static_cast<const ta::Function*>(data);
    return Guarded(interp, [&] { return Run(interp, row, objc, objv); });
}
