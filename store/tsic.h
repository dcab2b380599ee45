// The price series store: five parallel series of bars (oldest first), the
// evaluation offset pos and the calculator that computes the indicators.
//
// Every operation returns a status code and delivers its results through
// output arguments, left untouched on failure.  Operations that grow the
// series either complete or, when memory cannot be had, throw std::bad_alloc
// with the store exactly as it was.
#pragma once

#include "indicators/indicator_calc.h"
#include "indicators/windows.h"
#include "store/kept_series.h"
#include "store/status.h"
#include "ta/function.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace store {

class TSIC {
public:
    // Container operations.
    int setlist(const int* list, int len);
    // setlist over values that read(i, value) delivers one at a time, so a
    // long list needs no copy of its own.  The whole list is read before the
    // length is refused; when a value cannot be read the store is left as it
    // was and the status is TSIC_READ_ERROR.
    template <typename Read>
    int setlist_read(int len, Read&& read);
    int clear();
    // Replaces every bar at once by the five series given (open, high, low,
    // close, volume; of equal length), which are left holding the bars
    // replaced, and sets pos to 0.  Cannot fail.
    void replace(std::array<indicators::Series, 5>& bars);
    int push_front(const int* list, int len);
    int push_back(const int* list, int len);
    int pop_front();
    int pop_back();
    int size(int& out) const;
    int at(int n, std::vector<int>& out) const;
    int ref(char type, int pos, int& out) const;
    int value(char type, int& out) const;
    // The series of a type letter (o h l c v, close for any other), lent
    // read-only to the computations that read whole series.
    const indicators::Series& series(char type) const { return select(type); }
    // The same series as doubles, a price in price units (the double
    // nearest to ticks / scale) and the volume as it is, one per bar, kept
    // with the store's series: null when nothing is kept for the call (the
    // first time it is asked for).  Setting the scale makes them stale.
    // whole, when given, tells whether every one is a whole number (false
    // when nothing is kept).
    const double* doubles(char type, bool* whole = nullptr);

    // A TA-Lib function's series over the store's bars: the price read as
    // its real inputs and, for a pattern, its candle settings.
    struct TaRequest {
        const ta::Function* function = nullptr;
        const double* params = nullptr;
        char price = 'c';
        const ta::CandleSettings* candle = nullptr;
    };
    // Its output columns at every bar, defined from bar begin on.
    struct TaSeries {
        std::size_t begin = 0;
        const double* outputs[ta::kMaxOutputs] = {};
    };
    // The series kept with the store, computed over the bars not yet kept
    // (a recurrence from its state, a function of a bounded window from the
    // bars the new ones read, any other from the first bar), or computed
    // over every bar into `own` when nothing is kept for the call.
    TaSeries ta_series(const TaRequest& request, std::unique_ptr<double[]>& own);
    // A series command's columns over at least the store's first `bars`
    // bars, kept under key with everything else the store keeps and made
    // or carried on by make (KeptSeries::series); null when nothing is kept
    // for the call.
    template <class Make>
    const KeptSeries::Series* command_series(const KeptSeries::Key& key, int columns,
                                             std::size_t bars, Make&& make) {
        return kept_.series(key, columns, bars, std::forward<Make>(make));
    }
    // What is kept of them, made or carried on by no one: null when nothing is.
    const KeptSeries::Series* command_series(const KeptSeries::Key& key, int columns) const {
        return kept_.find(key, columns);
    }
    // Ticks per price unit: how the integer prices read as prices (1 for a
    // new store).  Setting it changes no bar.
    std::int64_t scale() const { return scale_; }
    void set_scale(std::int64_t ticks_per_unit);

    // Moving averages and deviation.
    int stdev(char type, int t, double& out) const;
    int ema(char type, int t, double& out);
    int sma(char type, int t, double& out) const;
    int conv_ema(char type, int s, int l, double& out);
    int conv_sma(char type, int s, int l, double& out) const;
    int bollingerband(int t, std::vector<double>& out) const;
    int bollingerband(char type, int t, std::vector<double>& out) const;
    int macd(int t1, int t2, int sig, std::vector<double>& out);

    // Momentum oscillators.
    int momentum(int n, double& out) const;
    int momentum(char type, int n, double& out) const;
    int roc(int n, double& out) const;
    int rsi(int t, double& out) const;
    int psychological(int t, double& out) const;
    int psychological(char type, int t, double& out) const;
    int rci(int t, double& out) const;
    int rci(char type, int t, double& out) const;

    // Range oscillators.
    int stc_k(int t, double& out) const;
    int stc_d(int t, int m, double& out) const;
    int stc_sd(int t, int m, int y, double& out) const;
    int williams_r(int t, double& out) const;
    int cci(int t, double& out) const;
    int ultimate_osi(int t, double& out) const;

    // Trend and volatility.
    int tr(std::int64_t& out) const;
    int dmi(int n, int m, std::vector<double>& out) const;
    int hlband(int t, std::vector<int>& out) const;

    // Volume indicators.
    int mfi(int t, double& out) const;
    int vr1(int t, double& out) const;
    int vr2(int t, double& out) const;
    int wvr(int t, double& out) const;

    // Further indicators, reached through the series commands.
    int wma(char type, int t, double& out) const;
    int vwma(char type, int t, double& out) const;
    int dema(char type, int t, double& out);
    int tema(char type, int t, double& out);
    int trix(char type, int t, int n, std::vector<double>& out);  // trix, signal
    int cmo(char type, int t, double& out) const;
    int atr(int t, double& out);
    int keltner(int t, double mult, std::vector<double>& out);        // upper, middle, lower
    int supertrend(int t, double mult, std::pair<double, int>& out);  // line, trend
    int sar(double step, double max, double& out);
    int aroon(int t, std::vector<double>& out) const;  // up, down, oscillator
    int obv(std::int64_t& out);
    int ad(double& out);
    int cmf(int t, double& out) const;
    int stochrsi(int t, int k, double& out) const;
    int ichimoku(int a, int b, int n, std::vector<double>& out) const;  // conversion, base,
                                                                        // span A, span B

    // The windowed indicators slid along the bars: each gives, at every
    // bar from its first, what the operation of its name returns there.
    indicators::SmaWindow sma_window(char type, int t) const { return {t, select(type)}; }
    indicators::WmaWindow wma_window(char type, int t) const { return {t, select(type)}; }
    indicators::VwmaWindow vwma_window(char type, int t) const {
        return {t, select(type), volume_};
    }
    indicators::PsychologicalWindow psychological_window(int t) const {
        return psychological_window('c', t);
    }
    indicators::PsychologicalWindow psychological_window(char type, int t) const {
        return {t, select(type)};
    }
    indicators::RciWindow rci_window(int t) const { return rci_window('c', t); }
    indicators::RciWindow rci_window(char type, int t) const { return {t, select(type)}; }
    indicators::RangePlaceWindow stc_k_window(int t) const {
        return {indicators::RangePlaceWindow::kStochasticK, t, high_, low_, close_};
    }
    indicators::StochasticDWindow stc_d_window(int t, int m) const {
        return {t, m, high_, low_, close_};
    }
    indicators::StochasticDWindow stc_sd_window(int t, int m, int y) const {
        return {t, m, y, high_, low_, close_};
    }
    indicators::RangePlaceWindow williams_r_window(int t) const {
        return {indicators::RangePlaceWindow::kWilliamsR, t, high_, low_, close_};
    }
    indicators::UltimateWindow ultimate_osi_window(int t) const { return {t, high_, low_, close_}; }
    indicators::HlbandWindow hlband_window(int t) const { return {t, high_, low_}; }
    indicators::VolumeRatioWindow vr1_window(int t) const {
        return {indicators::VolumeRatio::kVr1, t, close_, volume_};
    }
    indicators::VolumeRatioWindow vr2_window(int t) const {
        return {indicators::VolumeRatio::kVr2, t, close_, volume_};
    }
    indicators::VolumeRatioWindow wvr_window(int t) const {
        return {indicators::VolumeRatio::kWvr, t, close_, volume_};
    }
    indicators::AroonWindow aroon_window(int t) const { return {t, high_, low_}; }
    indicators::CmfWindow cmf_window(int t) const { return {t, high_, low_, close_, volume_}; }
    indicators::StochRsiWindow stochrsi_window(int t, int k) const { return {t, k, open_, close_}; }
    indicators::IchimokuWindow ichimoku_window(int a, int b, int n) const {
        return {a, b, n, high_, low_};
    }

private:
    indicators::Series open_;
    indicators::Series high_;
    indicators::Series low_;
    indicators::Series close_;
    indicators::Series volume_;
    indicators::IndicatorCalc calc;

public:
    // Evaluation offset: 0 is the newest bar, -k the bar k places before it.
    int pos = -1;

    // While it lives, the indicators are evaluated at series index e instead
    // of at pos, which stays as it is: a walk over many bars moves this.
    class Evaluation {
    public:
        explicit Evaluation(TSIC& store) : store_(store) {}
        Evaluation(const Evaluation&) = delete;
        Evaluation& operator=(const Evaluation&) = delete;
        ~Evaluation() { store_.at_ = kAtPos; }
        void at(std::int64_t e) { store_.at_ = e; }

    private:
        TSIC& store_;
    };

private:
    // The series computed over the bars and kept; they change no result,
    // only how fast it is had.
    KeptSeries kept_;
    // The bars a function of a bounded window computes again to carry its
    // series on, reused from call to call.
    std::vector<double> tail_;
    std::int64_t scale_ = 1;
    // The index an Evaluation has set, or kAtPos.
    static constexpr std::int64_t kAtPos = INT64_MIN;
    std::int64_t at_ = kAtPos;

    const indicators::Series& select(char type) const;
    static int series_number(char type);
    // Every change of the bars, told to what is kept.
    void on_change(BarChange kind) { kept_.on_change(kind, close_.size()); }
    // The states of recurrence r from its seed to bar e at least, kept under
    // key; null when nothing is kept for the call.
    template <typename R>
    const KeptSeries::Series* states(const KeptSeries::Key& key, const R& r, std::int64_t e);
    // The value of recurrence r at bar e from its kept states; false when r
    // does not define bar e or nothing is kept for it (the caller asks the
    // calculator).
    template <typename R, typename Answer>
    bool kept(const KeptSeries::Key& key, const R& r, std::int64_t e, Answer& out);
    bool kept_ema(char type, int t, std::int64_t e, double& out);
    std::int64_t eval_index() const;
    void reserve(std::size_t bars);
    // The inputs of a ta request over the first n bars of the store: its
    // prices as kept doubles, or copies into `copies` (the caller's).
    ta::Inputs ta_inputs(const TaRequest& request, std::unique_ptr<double[]>& copies);
    // The columns of a ta request from bar `kept` on, those before it (defined
    // from bar begin on) kept: returns the first output bar.
    std::size_t ta_make(const TaRequest& request, const ta::Inputs& in, double* const* columns,
                        std::size_t kept, std::size_t begin);
    // The outputs of a function of a bounded window from bar `kept` on, from
    // its series computed again over the bars from `from` on; false when
    // that series does not reach bar kept or its memory cannot be had.
    bool carry(const TaRequest& request, const ta::Inputs& in, double* const* columns,
               std::size_t kept, std::size_t from);
};

template <typename Read>
int TSIC::setlist_read(int len, Read&& read) {
    constexpr int fields = 5;
    if (len <= 0 || len % fields != 0) {
        for (int i = 0, value = 0; i < len; ++i) {
            if (!read(i, value)) return TSIC_READ_ERROR;
        }
        return TSIC_LISTLENGTH_ERROR;
    }
    const std::size_t first = open_.size();
    reserve(static_cast<std::size_t>(len / fields));
    indicators::Series* const series[fields] = {&open_, &high_, &low_, &close_, &volume_};
    for (int i = 0; i < len; i += fields) {
        int bar[fields];
        for (int k = 0; k < fields; ++k) {
            if (!read(i + k, bar[k])) {
                for (indicators::Series* s : series) s->resize(first);
                return TSIC_READ_ERROR;
            }
        }
        // Within the room reserved above: cannot fail.
        for (int k = 0; k < fields; ++k) series[k]->push_back(bar[k]);
    }
    on_change(BarChange::kAppended);
    pos = 0;
    return TSIC_OK;
}

}  // namespace store
