// The indicator operations of the store: each computes the evaluation index,
// picks its series and hands them to the calculator.
#include "store/tsic.h"

#include <algorithm>
#include <initializer_list>

namespace {

int Status(int calc_result) { return calc_result == 0 ? TSIC_OK : TSIC_CALC_ERROR; }

// The indicators whose recurrence states are kept.
enum Recurrence : int { kEma };

// A vector output receives the computed values only on success.
template <typename T>
int Fill(int calc_result, std::vector<T>& out, std::initializer_list<T> values) {
    if (calc_result != 0) return TSIC_CALC_ERROR;
    out.assign(values);
    return TSIC_OK;
}

}  // namespace

template <typename R, typename Answer>
bool TSIC::kept(const KeptStates::Key& key, const R& r, std::int64_t e, Answer& out) const {
    if (!r.defined(e)) return false;
    const auto states = kept_.sequence(key, r, e, close_.capacity());
    if (!states) return false;
    out = r.answer(states[e]);
    return true;
}

bool TSIC::kept_ema(char type, int t, std::int64_t e, double& out) const {
    return kept({kEma, series_number(type), t}, Ema(t, select(type)), e, out);
}

int TSIC::stdev(char type, int t, double& out) const {
    return Status(calc.stdev(t, select(type), eval_index(), &out));
}

int TSIC::ema(char type, int t, double& out) const {
    const std::int64_t e = eval_index();
    // A single bar, or the seed alone, is an average of one window.
    if (t > 1 && e > t - 1 && kept_ema(type, t, e, out)) return TSIC_OK;
    return Status(calc.ema(t, select(type), e, &out));
}

int TSIC::sma(char type, int t, double& out) const {
    return Status(calc.sma(t, select(type), eval_index(), &out));
}

int TSIC::conv_ema(char type, int s, int l, double& out) const {
    const std::int64_t e = eval_index();
    double a = 0.0, b = 0.0;
    const bool kept_short = kept_ema(type, s, e, a);
    const bool kept_long = kept_ema(type, l, e, b);
    if (kept_short && kept_long) {
        out = ((a / b) - 1.0) * 100.0;
        return TSIC_OK;
    }
    return Status(calc.conv(s, l, 1, select(type), e, &out));
}

int TSIC::conv_sma(char type, int s, int l, double& out) const {
    return Status(calc.conv(s, l, 0, select(type), eval_index(), &out));
}

int TSIC::bollingerband(int t, std::vector<double>& out) const {
    return bollingerband('c', t, out);
}

int TSIC::bollingerband(char type, int t, std::vector<double>& out) const {
    double b[6];
    int rc =
        calc.bollingerband(t, select(type), eval_index(), &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    return Fill(rc, out, {b[0], b[1], b[2], b[3], b[4], b[5]});
}

int TSIC::macd(int t1, int t2, int sig, std::vector<double>& out) const {
    const std::int64_t e = eval_index();
    double value = 0.0, signal = 0.0;
    if (t1 >= 1 && t2 >= 1 && sig >= 1 && e < static_cast<std::int64_t>(close_.size()) &&
        e - std::max<std::int64_t>(t1, t2) - sig + 2 >= 0) {
        const int c = series_number('c');
        const auto fast = kept_.sequence({kEma, c, t1}, Ema(t1, close_), e, close_.capacity());
        const auto slow = kept_.sequence({kEma, c, t2}, Ema(t2, close_), e, close_.capacity());
        if (fast && slow) {
            // The MACD line over the last sig bars, summed newest first.
            double sum = 0.0;
            for (std::int64_t i = e; i > e - sig; --i) {
                const double line = fast[i].average - slow[i].average;
                if (i == e) value = line;
                sum = line + sum;
            }
            signal = sum / static_cast<double>(sig);
            return Fill(0, out, {value, signal});
        }
    }
    int rc = calc.macd(t1, t2, sig, close_, e, &value, &signal);
    return Fill(rc, out, {value, signal});
}

int TSIC::momentum(int n, double& out) const { return momentum('c', n, out); }

int TSIC::momentum(char type, int n, double& out) const {
    std::int64_t difference = 0;
    if (calc.momentum(n, select(type), eval_index(), &difference) != 0) return TSIC_CALC_ERROR;
    out = static_cast<double>(difference);
    return TSIC_OK;
}

int TSIC::roc(int n, double& out) const { return Status(calc.roc(n, close_, eval_index(), &out)); }

int TSIC::rsi(int t, double& out) const {
    return Status(calc.rsi(t, open_, close_, eval_index(), &out));
}

int TSIC::psychological(int t, double& out) const { return psychological('c', t, out); }

int TSIC::psychological(char type, int t, double& out) const {
    return Status(calc.psychological(t, select(type), eval_index(), &out));
}

int TSIC::rci(int t, double& out) const { return rci('c', t, out); }

int TSIC::rci(char type, int t, double& out) const {
    return Status(calc.rci(t, select(type), eval_index(), &out));
}

int TSIC::stc_k(int t, double& out) const {
    return Status(calc.stc_k(t, high_, low_, close_, eval_index(), &out));
}

int TSIC::stc_d(int t, int m, double& out) const {
    return Status(calc.stc_d(t, m, high_, low_, close_, eval_index(), &out));
}

int TSIC::stc_sd(int t, int m, int y, double& out) const {
    return Status(calc.stc_sd(t, m, y, high_, low_, close_, eval_index(), &out));
}

int TSIC::williams_r(int t, double& out) const {
    return Status(calc.williams_r(t, high_, low_, close_, eval_index(), &out));
}

int TSIC::cci(int t, double& out) const {
    return Status(calc.cci(t, high_, low_, close_, eval_index(), &out));
}

int TSIC::ultimate_osi(int t, double& out) const {
    return Status(calc.ultimate_osi(t, high_, low_, close_, eval_index(), &out));
}

int TSIC::tr(std::int64_t& out) const {
    return Status(calc.tr(high_, low_, close_, eval_index(), &out));
}

int TSIC::dmi(int n, int m, std::vector<double>& out) const {
    double plus = 0.0, minus = 0.0, dx = 0.0, adx = 0.0;
    int rc = calc.dmi(n, m, high_, low_, close_, eval_index(), &plus, &minus, &dx, &adx);
    return Fill(rc, out, {plus, minus, dx, adx});
}

int TSIC::hlband(int t, std::vector<int>& out) const {
    std::int32_t highest = 0, lowest = 0, middle = 0;
    int rc = calc.hlband(t, high_, low_, eval_index(), &highest, &lowest, &middle);
    return Fill(rc, out, {highest, lowest, middle});
}

int TSIC::mfi(int t, double& out) const {
    return Status(calc.mfi(t, high_, low_, close_, volume_, eval_index(), &out));
}

int TSIC::vr1(int t, double& out) const {
    return Status(calc.vr1(t, close_, volume_, eval_index(), &out));
}

int TSIC::vr2(int t, double& out) const {
    return Status(calc.vr2(t, close_, volume_, eval_index(), &out));
}

int TSIC::wvr(int t, double& out) const {
    return Status(calc.wvr(t, close_, volume_, eval_index(), &out));
}
