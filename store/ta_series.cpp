// The series of TA-Lib's functions over a store's bars, kept with the store
// and carried on over the bars appended since.
#include "store/tsic.h"

#include "kernels/price_units.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace store {

namespace {

// The columns a function's series is made of: its outputs, then the state
// columns of a recurrence.
int columns_of(const TSIC::TaRequest& r) {
    return r.function->output_count() + r.function->state_count_under(r.params);
}

static_assert(1 + sizeof(void*) + 1 + sizeof(double) * ta::kMaxParams +
                  sizeof(ta::CandleSettings) <=
              KeptSeries::Key::kBytes);

// What a function's series over a store depends on besides its bars.
KeptSeries::Key key_of(const TSIC::TaRequest& r) {
    const ta::Function* row = r.function;
    const char price = row->inputs & (ta::kReal | ta::kReal2) ? r.price : 0;
    KeptSeries::Key key;
    key.add('f').add(row).add(price).add(
        r.params, sizeof(double) * static_cast<std::size_t>(row->value_count()));
    if (r.candle) key.add(r.candle, sizeof *r.candle);
    return key;
}

}  // namespace

ta::Inputs TSIC::ta_inputs(const TaRequest& request, std::unique_ptr<double[]>& copies) {
    const unsigned inputs = request.function->inputs;
    ta::Inputs in;
    in.n = close_.size();
    in.candle = request.candle;
    in.whole = true;
    // The prices read, as the store keeps them, or else copied.
    char read[7];
    const double** to[7];
    int count = 0;
    for (const ta::PriceInput& p : ta::kPriceInputs) {
        if (inputs & p.bit) {
            read[count] = p.price;
            to[count++] = &(in.*p.field);
        }
    }
    if (inputs & ta::kReal) {
        read[count] = request.price;
        to[count++] = &in.real;
    }
    if (inputs & ta::kReal2) {
        read[count] = request.price;
        to[count++] = &in.real2;
    }
    // Whole numbers of 32 bits, as the ticks and volumes are, compute as
    // ticks do (and as lists of them would).
    int missing = 0;
    for (int k = 0; k < count; ++k) {
        bool whole = false;
        *to[k] = doubles(read[k], &whole);
        in.whole = in.whole && (whole || !*to[k]);
        if (!*to[k]) ++missing;
    }
    if (missing) copies.reset(new double[static_cast<std::size_t>(missing) * in.n]);
    double* copy = copies.get();
    for (int k = 0; k < count; ++k) {
        if (*to[k]) continue;
        const indicators::Series& from = select(read[k]);
        const std::int64_t scale = read[k] == 'v' ? 1 : scale_;
        for (std::size_t i = 0; i < in.n; ++i) {
            copy[i] = kernels::price_of_ticks(from[i], scale);
            in.whole = in.whole && copy[i] == std::trunc(copy[i]);
        }
        *to[k] = copy;
        copy += in.n;
    }
    return in;
}

TSIC::TaSeries TSIC::ta_series(const TaRequest& request, std::unique_ptr<double[]>& own) {
    const ta::Function& row = *request.function;
    const int columns = columns_of(request);
    std::unique_ptr<double[]> copies;
    const ta::Inputs in = ta_inputs(request, copies);
    const auto make = [&](double* const* columns, std::size_t kept, std::size_t begin,
                          std::size_t) { return ta_make(request, in, columns, kept, begin); };
    TaSeries out;
    if (const KeptSeries::Series* kept = kept_.series(key_of(request), columns, in.n, make)) {
        out.begin = kept->begin;
        for (int k = 0; k < row.output_count(); ++k) out.outputs[k] = kept->column(k);
        return out;
    }
    // Into columns of the call's own (a recurrence's state columns after
    // its outputs), as a kept series would be made.
    own.reset(new double[static_cast<std::size_t>(columns) * in.n]);
    double* at[ta::kMaxOutputs + ta::kMaxStates] = {};
    for (int k = 0; k < columns; ++k) at[k] = own.get() + static_cast<std::size_t>(k) * in.n;
    for (int k = 0; k < row.output_count(); ++k) out.outputs[k] = at[k];
    out.begin = ta_make(request, in, at, 0, 0);
    return out;
}

std::size_t TSIC::ta_make(const TaRequest& request, const ta::Inputs& in, double* const* columns,
                          std::size_t kept, std::size_t begin) {
    const ta::Function& row = *request.function;
    const double* p = request.params;
    if (!in.n) return 0;
    // A recurrence goes on from its state at the newest bar kept (one that
    // looks ahead writing again the elements that the new bars change).
    if (row.resume) return row.resume(in, p, columns, kept);
    // A window's series goes on from its restart over whole numbers only,
    // whose sums are exact in any order, unless a value reads later bars.
    if (kept > begin && row.restart && in.whole && !row.looks_ahead()) {
        const std::size_t from = row.restart(p, request.candle, kept);
        if (from > 0 && carry(request, in, columns, kept, from)) return begin;
    }
    return row.compute(in, p, columns);
}

bool TSIC::carry(const TaRequest& request, const ta::Inputs& in, double* const* columns,
                 std::size_t kept, std::size_t from) {
    const ta::Function& row = *request.function;
    const std::size_t m = in.n - from;
    const int outputs = row.output_count();
    try {
        tail_.resize(static_cast<std::size_t>(outputs) * m);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ta::Inputs tail = in;
    tail.n = m;
    for (const ta::PriceInput& p : ta::kPriceInputs) {
        if (tail.*p.field) tail.*p.field += from;
    }
    if (tail.real) tail.real += from;
    if (tail.real2) tail.real2 += from;
    double* fresh[ta::kMaxOutputs] = {};
    for (int k = 0; k < outputs; ++k) fresh[k] = tail_.data() + static_cast<std::size_t>(k) * m;
    if (from + row.compute(tail, request.params, fresh) > kept) return false;
    for (int k = 0; k < outputs; ++k) {
        std::copy(fresh[k] + (kept - from), fresh[k] + m, columns[k] + kept);
        // An index counts the bars from the first one read.
        if (row.outputs[k].type != ta::OutputType::kIndex) continue;
        for (std::size_t i = kept; i < in.n; ++i) columns[k][i] += static_cast<double>(from);
    }
    return true;
}

}  // namespace store
