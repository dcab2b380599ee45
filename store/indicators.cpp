// The indicator operations of the store: each computes the evaluation index,
// picks its series and hands them to the calculator.
#include "store/tsic.h"

#include "indicators/recurrences.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace store {

namespace {

// Folds every nonzero calculator result into one error code. The calculator writes straight into
// the caller's output here, so unlike with fill, what that output holds after a failure is up to
// the calculator.
int status(int calc_result) { return calc_result == 0 ? TSIC_OK : TSIC_CALC_ERROR; }

// The indicators whose recurrence states are kept.
enum Recurrence : int { kEma, kDema, kTema, kTrix, kAtr, kKeltner, kSupertrend, kSar, kObv, kAd };

// What the states of a recurrence are kept under: its indicator, the series
// it reads (where it reads a chosen one) and its parameters.
KeptSeries::Key recurrence_key(Recurrence indicator, int which = 0, int t = 0, int n = 0,
                               double a = 0.0, double b = 0.0) {
    KeptSeries::Key key;
    // Every key has the same fields in the same order, with unused ones left at zero, so two
    // requests share a series only when indicator, series number and all parameters agree. An
    // average of period 12 over series 3 gives 's', kEma, 3, 12, 0, 0.0, 0.0.
    key.add('s').add(static_cast<int>(indicator)).add(which).add(t).add(n).add(a).add(b);
    return key;
}

// A vector output receives the computed values only on success.
template <typename T>
int fill(int calc_result, std::vector<T>& out, std::initializer_list<T> values) {
    if (calc_result != 0) return TSIC_CALC_ERROR;
    out.assign(values);
    return TSIC_OK;
}

}  // namespace

// The words of a recurrence's state, one column each.
template <typename State>
constexpr int kStateWords = static_cast<int>(sizeof(State) / sizeof(double));

// Gathers the state of bar i: word k of the state is element i of column k. Bytes are copied, not
// converted, so a state member that is not a double keeps its exact bits, and a column need not
// read as meaningful numbers.
template <typename State>
State state_at(const double* const* columns, std::size_t i) {
    State state;
    for (int k = 0; k < kStateWords<State>; ++k)
        std::memcpy(reinterpret_cast<unsigned char*>(&state) + k * sizeof(double), columns[k] + i,
                    sizeof(double));
    return state;
}

// The inverse of state_at. Both must split the state into words in the same way, since states()
// resumes from what an earlier call stored here.
template <typename State>
void put_state(double* const* columns, std::size_t i, const State& state) {
    for (int k = 0; k < kStateWords<State>; ++k)
        std::memcpy(columns[k] + i,
                    reinterpret_cast<const unsigned char*>(&state) + k * sizeof(double),
                    sizeof(double));
}

// Returns the kept columns of a recurrence, reaching at least bar e, or null when nothing is kept
// for the call. The walk below computes only the bars that the kept columns lack. Callers must
// make sure first that e is not before the seed bar, because the walk writes the seed without
// comparing it with the number of bars.
template <typename R>
const KeptSeries::Series* TSIC::states(const KeptSeries::Key& key, const R& r, std::int64_t e) {
    using State = typename R::State;
    // The states are moved with memcpy, which needs a trivially copyable type. The size must be a
    // whole number of doubles, or kStateWords would round down and the last bytes of the state
    // would be lost.
    static_assert(std::is_trivially_copyable_v<State> && sizeof(State) % sizeof(double) == 0);
    // From the seed on, one step a bar, each from the state of the bar before.
    const auto walk = [&r](double* const* columns, std::size_t kept, std::size_t,
                           std::size_t bars) {
        const auto seed = static_cast<std::size_t>(r.seed_index());
        std::size_t i = kept;
        // Nothing usable is kept up to the seed, so the seed is written first. With the seed at
        // bar 4 and 10 bars, kept = 0 writes bar 4 and steps through bars 5 to 9, while kept = 7
        // reloads bar 6 and steps through bars 7 to 9.
        if (kept <= seed) {
            put_state(columns, seed, r.seed());
            i = seed + 1;
        }
        // Here i is at least 1 and bar i - 1 has a state, whichever way the seed test went, so the
        // load reads a written element. Elements before the seed are not written by the walk.
        for (State state = state_at<State>(columns, i - 1); i < bars; ++i) {
            state = r.next(state, static_cast<std::int64_t>(i));
            put_state(columns, i, state);
        }
        // The first bar that has a state; earlier elements of the columns mean nothing.
        return seed;
    };
    // Bar e is included, hence e + 1 bars.
    return kept_.series(key, kStateWords<State>, static_cast<std::size_t>(e + 1), walk);
}

// Answers bar e from the kept states. On false, out is untouched and the caller falls back to the
// calculator, which also decides the error for requests that r.defined() refuses. The definedness
// test must come before states(), whose walk relies on it.
template <typename R, typename Answer>
bool TSIC::kept(const KeptSeries::Key& key, const R& r, std::int64_t e, Answer& out) {
    if (!r.defined(e)) return false;
    const KeptSeries::Series* s = states(key, r, e);
    if (!s) return false;
    const double* columns[kStateWords<typename R::State>];
    for (int k = 0; k < kStateWords<typename R::State>; ++k) columns[k] = s->column(k);
    // Only the state is kept; the answer is derived from it on each call, so parameters that
    // affect the answer alone can stay out of the key.
    out = r.answer(state_at<typename R::State>(columns, static_cast<std::size_t>(e)));
    return true;
}

// ema, conv_ema and macd build the same key for the same series and period, so a 12-bar average of
// the closes kept for one of them serves the others too.
bool TSIC::kept_ema(char type, int t, std::int64_t e, double& out) {
    return kept(recurrence_key(kEma, series_number(type), t), indicators::Ema(t, select(type)), e,
                out);
}

int TSIC::stdev(char type, int t, double& out) const {
    return status(calc.stdev(t, select(type), eval_index(), &out));
}

// Not const, unlike sma, because a call may extend or replace the series held in kept_. The same
// holds for the other methods that use kept states.
int TSIC::ema(char type, int t, double& out) {
    const std::int64_t e = eval_index();
    // A single bar, or the seed alone, is an average of one window.
    if (t > 1 && e > t - 1 && kept_ema(type, t, e, out)) return TSIC_OK;
    return status(calc.ema(t, select(type), e, &out));
}

int TSIC::sma(char type, int t, double& out) const {
    return status(calc.sma(t, select(type), eval_index(), &out));
}

int TSIC::conv_ema(char type, int s, int l, double& out) {
    const std::int64_t e = eval_index();
    double a = 0.0, b = 0.0;
    // Both averages are asked for before either result is tested, so a miss on the short one does
    // not skip the request for the long one.
    const bool kept_short = kept_ema(type, s, e, a);
    const bool kept_long = kept_ema(type, l, e, b);
    if (kept_short && kept_long) {
        // The percentage by which the short average exceeds the long one: 102 against 100 gives
        // 2.0.
        out = ((a / b) - 1.0) * 100.0;
        return TSIC_OK;
    }
    // The third argument picks the kind of average: 1 here for exponential, 0 in conv_sma for
    // simple.
    return status(calc.conv(s, l, 1, select(type), e, &out));
}

int TSIC::conv_sma(char type, int s, int l, double& out) const {
    return status(calc.conv(s, l, 0, select(type), eval_index(), &out));
}

int TSIC::bollingerband(int t, std::vector<double>& out) const {
    return bollingerband('c', t, out);
}

int TSIC::bollingerband(char type, int t, std::vector<double>& out) const {
    double b[6];
    int rc =
        calc.bollingerband(t, select(type), eval_index(), &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    return fill(rc, out, {b[0], b[1], b[2], b[3], b[4], b[5]});
}

int TSIC::macd(int t1, int t2, int sig, std::vector<double>& out) {
    const std::int64_t e = eval_index();
    double value = 0.0, signal = 0.0;
    // The bound leaves sig bars ending at e on which both averages exist. With periods 12 and 26
    // and sig 9, the first bar accepted is 33, as 33 - 26 - 9 + 2 = 0. Widening to 64 bits keeps
    // large periods from overflowing. Anything refused goes to the calculator.
    if (t1 >= 1 && t2 >= 1 && sig >= 1 && e < static_cast<std::int64_t>(close_.size()) &&
        e - std::max<std::int64_t>(t1, t2) - sig + 2 >= 0) {
        const int c = series_number('c');
        const KeptSeries::Series* fast =
            states(recurrence_key(kEma, c, t1), indicators::Ema(t1, close_), e);
        // The pointer in fast is still held during this call. Room is made by emptying the least
        // recently used series first, so the one just fetched stays in place.
        const KeptSeries::Series* slow =
            states(recurrence_key(kEma, c, t2), indicators::Ema(t2, close_), e);
        if (fast && slow) {
            // Columns are indexed by absolute bar, not from the seed, so one index serves both
            // averages even though they start at different bars.
            const auto line = [fast, slow](std::int64_t i) {
                const auto bar = static_cast<std::size_t>(i);
                return fast->column(0)[bar] - slow->column(0)[bar];
            };
            // Only the two averages are kept; the signal is worked out from their difference on
            // each call, so changing sig reuses the same columns.
            return fill(0, out, {line(e), indicators::macd_signal(line, e, sig)});
        }
    }
    int rc = calc.macd(t1, t2, sig, close_, e, &value, &signal);
    return fill(rc, out, {value, signal});
}

int TSIC::momentum(int n, double& out) const { return momentum('c', n, out); }

int TSIC::momentum(char type, int n, double& out) const {
    std::int64_t difference = 0;
    if (calc.momentum(n, select(type), eval_index(), &difference) != 0) return TSIC_CALC_ERROR;
    // The calculator gives a 64-bit integer, so it needs a local variable, and out changes only on
    // success.
    out = static_cast<double>(difference);
    return TSIC_OK;
}

int TSIC::roc(int n, double& out) const { return status(calc.roc(n, close_, eval_index(), &out)); }

int TSIC::rsi(int t, double& out) const {
    return status(calc.rsi(t, open_, close_, eval_index(), &out));
}

int TSIC::psychological(int t, double& out) const { return psychological('c', t, out); }

int TSIC::psychological(char type, int t, double& out) const {
    return status(calc.psychological(t, select(type), eval_index(), &out));
}

int TSIC::rci(int t, double& out) const { return rci('c', t, out); }

int TSIC::rci(char type, int t, double& out) const {
    return status(calc.rci(t, select(type), eval_index(), &out));
}

int TSIC::stc_k(int t, double& out) const {
    return status(calc.stc_k(t, high_, low_, close_, eval_index(), &out));
}

int TSIC::stc_d(int t, int m, double& out) const {
    return status(calc.stc_d(t, m, high_, low_, close_, eval_index(), &out));
}

int TSIC::stc_sd(int t, int m, int y, double& out) const {
    return status(calc.stc_sd(t, m, y, high_, low_, close_, eval_index(), &out));
}

int TSIC::williams_r(int t, double& out) const {
    return status(calc.williams_r(t, high_, low_, close_, eval_index(), &out));
}

int TSIC::cci(int t, double& out) const {
    return status(calc.cci(t, high_, low_, close_, eval_index(), &out));
}

int TSIC::ultimate_osi(int t, double& out) const {
    return status(calc.ultimate_osi(t, high_, low_, close_, eval_index(), &out));
}

int TSIC::tr(std::int64_t& out) const {
    return status(calc.tr(high_, low_, close_, eval_index(), &out));
}

int TSIC::dmi(int n, int m, std::vector<double>& out) const {
    double plus = 0.0, minus = 0.0, dx = 0.0, adx = 0.0;
    int rc = calc.dmi(n, m, high_, low_, close_, eval_index(), &plus, &minus, &dx, &adx);
    return fill(rc, out, {plus, minus, dx, adx});
}

int TSIC::hlband(int t, std::vector<int>& out) const {
    std::int32_t highest = 0, lowest = 0, middle = 0;
    int rc = calc.hlband(t, high_, low_, eval_index(), &highest, &lowest, &middle);
    return fill(rc, out, {highest, lowest, middle});
}

int TSIC::mfi(int t, double& out) const {
    return status(calc.mfi(t, high_, low_, close_, volume_, eval_index(), &out));
}

int TSIC::vr1(int t, double& out) const {
    return status(calc.vr1(t, close_, volume_, eval_index(), &out));
}

int TSIC::vr2(int t, double& out) const {
    return status(calc.vr2(t, close_, volume_, eval_index(), &out));
}

int TSIC::wvr(int t, double& out) const {
    return status(calc.wvr(t, close_, volume_, eval_index(), &out));
}

int TSIC::wma(char type, int t, double& out) const {
    return status(calc.wma(t, select(type), eval_index(), &out));
}

int TSIC::vwma(char type, int t, double& out) const {
    return status(calc.vwma(t, select(type), volume_, eval_index(), &out));
}

int TSIC::dema(char type, int t, double& out) {
    const std::int64_t e = eval_index();
    if (kept(recurrence_key(kDema, series_number(type), t), indicators::Dema(t, select(type)), e,
             out))
        return TSIC_OK;
    return status(calc.dema(t, select(type), e, &out));
}

int TSIC::tema(char type, int t, double& out) {
    const std::int64_t e = eval_index();
    if (kept(recurrence_key(kTema, series_number(type), t), indicators::Tema(t, select(type)), e,
             out))
        return TSIC_OK;
    return status(calc.tema(t, select(type), e, &out));
}

int TSIC::trix(char type, int t, int n, std::vector<double>& out) {
    const std::int64_t e = eval_index();
    indicators::Trix::Answer a{};
    // The && makes the calculator run only when the kept states give no answer. Either path fills
    // the same local, and out is assigned only after one has succeeded. The key includes n as well
    // as t, so each signal length has its own states.
    if (!kept(recurrence_key(kTrix, series_number(type), t, n),
              indicators::Trix(t, n, select(type)), e, a) &&
        calc.trix(t, n, select(type), e, &a.trix, &a.signal) != 0)
        return TSIC_CALC_ERROR;
    return fill(0, out, {a.trix, a.signal});
}

int TSIC::cmo(char type, int t, double& out) const {
    return status(calc.cmo(t, select(type), eval_index(), &out));
}

int TSIC::atr(int t, double& out) {
    const std::int64_t e = eval_index();
    // The series read are fixed, so the series number in the key stays 0; the indicator field
    // tells this key from the others.
    if (kept(recurrence_key(kAtr, 0, t), indicators::Atr(t, high_, low_, close_), e, out))
        return TSIC_OK;
    return status(calc.atr(t, high_, low_, close_, e, &out));
}

// The kept states do not depend on mult, which only scales the bands.
int TSIC::keltner(int t, double mult, std::vector<double>& out) {
    const std::int64_t e = eval_index();
    indicators::Keltner::Answer a{};
    // Bands with multipliers 1.5 and 2 at the same t share one set of states; mult reaches the
    // result through the answer step.
    if (!kept(recurrence_key(kKeltner, 0, t), indicators::Keltner(t, mult, high_, low_, close_), e,
              a) &&
        calc.keltner(t, mult, high_, low_, close_, e, &a.upper, &a.middle, &a.lower) != 0)
        return TSIC_CALC_ERROR;
    return fill(0, out, {a.upper, a.middle, a.lower});
}

int TSIC::supertrend(int t, double mult, std::pair<double, int>& out) {
    const std::int64_t e = eval_index();
    // Unlike in keltner, mult is in the key: each band depends on earlier bands and closes, so
    // states for multipliers 2 and 3 cannot be shared.
    if (kept(recurrence_key(kSupertrend, 0, t, 0, mult),
             indicators::Supertrend(t, mult, high_, low_, close_), e, out))
        return TSIC_OK;
    // A separate pair keeps out unchanged if the calculator fails after writing one of the two
    // members.
    std::pair<double, int> answer;
    if (calc.supertrend(t, mult, high_, low_, close_, e, &answer.first, &answer.second) != 0)
        return TSIC_CALC_ERROR;
    out = answer;
    return TSIC_OK;
}

int TSIC::sar(double step, double max, double& out) {
    const std::int64_t e = eval_index();
    // Both doubles go into the key, so each pair of step and max has its own states.
    if (kept(recurrence_key(kSar, 0, 0, 0, step, max), indicators::Sar(step, max, high_, low_), e,
             out))
        return TSIC_OK;
    return status(calc.sar(step, max, high_, low_, e, &out));
}

int TSIC::aroon(int t, std::vector<double>& out) const {
    double up = 0.0, down = 0.0, oscillator = 0.0;
    int rc = calc.aroon(t, high_, low_, eval_index(), &up, &down, &oscillator);
    return fill(rc, out, {up, down, oscillator});
}

int TSIC::obv(std::int64_t& out) {
    const std::int64_t e = eval_index();
    // Without parameters, the indicator alone identifies the series.
    if (kept(recurrence_key(kObv), indicators::Obv(close_, volume_), e, out)) return TSIC_OK;
    return status(calc.obv(close_, volume_, e, &out));
}

int TSIC::ad(double& out) {
    const std::int64_t e = eval_index();
    if (kept(recurrence_key(kAd), indicators::Ad(high_, low_, close_, volume_), e, out))
        return TSIC_OK;
    return status(calc.ad(high_, low_, close_, volume_, e, &out));
}

int TSIC::cmf(int t, double& out) const {
    return status(calc.cmf(t, high_, low_, close_, volume_, eval_index(), &out));
}

int TSIC::stochrsi(int t, int k, double& out) const {
    return status(calc.stochrsi(t, k, open_, close_, eval_index(), &out));
}

int TSIC::ichimoku(int a, int b, int n, std::vector<double>& out) const {
    double line[4];
    int rc =
        calc.ichimoku(a, b, n, high_, low_, eval_index(), &line[0], &line[1], &line[2], &line[3]);
    return fill(rc, out, {line[0], line[1], line[2], line[3]});
}

}  // namespace store
