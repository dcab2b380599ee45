// The recurrence states a store keeps between calls (exponential averages
// and the recurrences built on them, true ranges, SAR, volume sums) give the
// same bits as a fresh object holding the same bars, whatever was done to the
// store.
#include "store/tsic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <vector>

namespace {

// Allocations of at least this many bytes fail while set (0: none fail).
std::size_t fail_from = 0;

}  // namespace

// The replacement pair allocates with malloc and releases with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (fail_from != 0 && size >= fail_from) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using Bar = std::vector<int>;

// Wide, uneven bars: any change in the order of the floating-point
// operations shows in the last bits.
Bar make_bar(std::uint32_t& state) {
    Bar bar;
    for (int field = 0; field < 5; ++field) {
        state = state * 1103515245u + 12345u;
        bar.push_back(static_cast<int>(state % 2000000001u) - 1000000000);
    }
    return bar;
}

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Every query that reads kept states, over several series, with more
// distinct keys than the store keeps sequences, and with periods of one and
// equal periods.
struct Query {
    const char* name;
    int (*ask)(store::TSIC&, std::vector<double>&);
};

template <int T, char Type>
int ema(store::TSIC& s, std::vector<double>& out) {
    out.assign(1, -1.0);
    return s.ema(Type, T, out[0]);
}

template <int S, int L, char Type>
int conv_ema(store::TSIC& s, std::vector<double>& out) {
    out.assign(1, -1.0);
    return s.conv_ema(Type, S, L, out[0]);
}

template <int T1, int T2, int Sig>
int macd(store::TSIC& s, std::vector<double>& out) {
    out.assign({-1.0, -1.0});
    return s.macd(T1, T2, Sig, out);
}

template <int T, char Type>
int dema(store::TSIC& s, std::vector<double>& out) {
    out.assign(1, -1.0);
    return s.dema(Type, T, out[0]);
}

template <int T, char Type>
int tema(store::TSIC& s, std::vector<double>& out) {
    out.assign(1, -1.0);
    return s.tema(Type, T, out[0]);
}

template <int T, int N, char Type>
int trix(store::TSIC& s, std::vector<double>& out) {
    out.assign({-1.0, -1.0});
    return s.trix(Type, T, N, out);
}

template <int T>
int atr(store::TSIC& s, std::vector<double>& out) {
    out.assign(1, -1.0);
    return s.atr(T, out[0]);
}

// Multipliers and SAR factors in eighths and thousandths.
template <int T, int Eighths>
int keltner(store::TSIC& s, std::vector<double>& out) {
    out.assign({-1.0, -1.0, -1.0});
    return s.keltner(T, Eighths / 8.0, out);
}

template <int T, int Eighths>
int supertrend(store::TSIC& s, std::vector<double>& out) {
    std::pair<double, int> line{-1.0, 7};
    const int rc = s.supertrend(T, Eighths / 8.0, line);
    out.assign({line.first, static_cast<double>(line.second)});
    return rc;
}

template <int Step, int Max>
int sar(store::TSIC& s, std::vector<double>& out) {
    out.assign(1, -1.0);
    return s.sar(Step / 1000.0, Max / 1000.0, out[0]);
}

int obv(store::TSIC& s, std::vector<double>& out) {
    std::int64_t balance = -7;
    const int rc = s.obv(balance);
    out.assign(1, static_cast<double>(balance));
    return rc;
}

int ad(store::TSIC& s, std::vector<double>& out) {
    out.assign(1, -1.0);
    return s.ad(out[0]);
}

const Query kQueries[] = {
    {"ema c 25", ema<25, 'c'>},
    {"ema c 2", ema<2, 'c'>},
    {"ema o 3", ema<3, 'o'>},
    {"ema v 7", ema<7, 'v'>},
    {"ema x 4", ema<4, 'x'>},
    {"ema h 1", ema<1, 'h'>},
    {"conv_ema c 5 25", conv_ema<5, 25, 'c'>},
    {"conv_ema l 1 3", conv_ema<1, 3, 'l'>},
    {"conv_ema c 6 6", conv_ema<6, 6, 'c'>},
    {"macd 12 26 9", macd<12, 26, 9>},
    {"macd 3 3 1", macd<3, 3, 1>},
    {"macd 1 2 2", macd<1, 2, 2>},
    {"macd 5 2 4", macd<5, 2, 4>},
    {"dema c 5", dema<5, 'c'>},
    {"dema v 1", dema<1, 'v'>},
    {"tema o 4", tema<4, 'o'>},
    {"trix c 3 4", trix<3, 4, 'c'>},
    {"trix h 1 1", trix<1, 1, 'h'>},
    {"atr 14", atr<14>},
    {"atr 1", atr<1>},
    {"keltner 10 2", keltner<10, 16>},
    {"keltner 10 1/2", keltner<10, 4>},
    {"supertrend 7 3", supertrend<7, 24>},
    {"supertrend 1 1/8", supertrend<1, 1>},
    {"sar 0.02 0.2", sar<20, 200>},
    {"sar 0.125 0.5", sar<125, 500>},
    {"obv", obv},
    {"ad", ad},
};

// A store under test next to a plain record of its bars, from which a fresh
// object is built for every comparison.
class Mirror {
public:
    store::TSIC kept;

    void push_back(const Bar& bar) {
        ASSERT_EQ(kept.push_back(bar.data(), 5), store::TSIC_OK);
        bars_.push_back(bar);
    }
    void push_front(const Bar& bar) {
        ASSERT_EQ(kept.push_front(bar.data(), 5), store::TSIC_OK);
        bars_.push_front(bar);
    }
    void setlist(const std::vector<Bar>& bars) {
        std::vector<int> flat;
        for (const Bar& bar : bars) flat.insert(flat.end(), bar.begin(), bar.end());
        ASSERT_EQ(kept.setlist(flat.data(), static_cast<int>(flat.size())), store::TSIC_OK);
        bars_.insert(bars_.end(), bars.begin(), bars.end());
    }
    void pop_back() {
        kept.pop_back();
        if (!bars_.empty()) bars_.pop_back();
    }
    void pop_front() {
        kept.pop_front();
        if (!bars_.empty()) bars_.pop_front();
    }
    void clear() {
        kept.clear();
        bars_.clear();
    }
    int size() const { return static_cast<int>(bars_.size()); }

    store::TSIC fresh() const {
        store::TSIC s;
        for (const Bar& bar : bars_) s.push_back(bar.data(), 5);
        s.pos = kept.pos;
        return s;
    }

    // The query at the current pos, against a fresh object.  It is asked
    // twice of the kept store, so that the second answer comes from a kept
    // sequence where the first may not.
    void expect_same(const std::string& where, const Query& q) {
        SCOPED_TRACE(where + ", pos " + std::to_string(kept.pos) + ", " + q.name);
        std::vector<double> want, got;
        store::TSIC alone = fresh();
        const int want_status = q.ask(alone, want);
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(q.ask(kept, got), want_status);
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < want.size(); ++i) {
                ASSERT_EQ(bits(got[i]), bits(want[i])) << got[i] << " vs " << want[i];
            }
        }
    }

private:
    std::deque<Bar> bars_;
};

// Each query on its own, so that its sequences stay kept across the changes.
class KeptAverages : public testing::TestWithParam<Query> {
public:
    std::uint32_t state = 2024;
    Mirror m;
    std::vector<Query> queries{GetParam()};

    void check(const std::string& where) {
        for (const Query& q : queries) m.expect_same(where, q);
    }

    std::vector<Bar> sample_bars(int n) {
        std::vector<Bar> bars;
        for (int i = 0; i < n; ++i) bars.push_back(make_bar(state));
        return bars;
    }

    // Asks every query at every pos from the oldest bar to the newest, so
    // that every kept sequence is extended one bar at a time.
    void walk(const std::string& where) {
        for (int pos = 1 - m.size(); pos <= 0; ++pos) {
            m.kept.pos = pos;
            check(where);
        }
    }
};

TEST_P(KeptAverages, WalkForwardAndBackward) {
    m.setlist(sample_bars(60));
    walk("forward");
    for (int pos = 0; pos > -m.size(); --pos) {
        m.kept.pos = pos;
        check("backward");
    }
}

TEST_P(KeptAverages, EveryKindOfStoreChange) {
    struct Change {
        const char* name;
        void (*apply)(KeptAverages&);
    };
    const Change changes[] = {
        {"push_back", [](KeptAverages& f) { f.m.push_back(make_bar(f.state)); }},
        {"setlist", [](KeptAverages& f) { f.m.setlist(f.sample_bars(7)); }},
        {"pop_back", [](KeptAverages& f) { f.m.pop_back(); }},
        {"pop_back twice",
         [](KeptAverages& f) {
             f.m.pop_back();
             f.m.pop_back();
         }},
        {"pop_back then push_back",
         [](KeptAverages& f) {
             f.m.pop_back();
             f.m.push_back(make_bar(f.state));
         }},
        {"push_front", [](KeptAverages& f) { f.m.push_front(make_bar(f.state)); }},
        {"pop_front", [](KeptAverages& f) { f.m.pop_front(); }},
        {"clear and refill",
         [](KeptAverages& f) {
             f.m.clear();
             f.m.setlist(f.sample_bars(45));
         }},
        {"pos past the newest bar", [](KeptAverages& f) { f.m.kept.pos = 1; }},
    };
    m.setlist(sample_bars(50));
    for (const Change& change : changes) {
        // Sequences are kept up to the newest bar, and up to a bar in the
        // middle, before the change.
        m.kept.pos = 0;
        check(std::string("before ") + change.name);
        m.kept.pos = -20;
        check(std::string("before ") + change.name);
        change.apply(*this);
        for (int pos : {0, -1, -20, 1 - m.size()}) {
            m.kept.pos = pos;
            check(std::string("after ") + change.name);
        }
    }
}

TEST_P(KeptAverages, ChangesBetweenTwoCallsOfOneWalk) {
    m.setlist(sample_bars(80));
    int step = 0;
    for (int pos = 1 - m.size(); pos <= 0; ++pos, ++step) {
        m.kept.pos = pos;
        check("walk");
        // Bars below the walk's point are removed and replaced at the end,
        // and the front changes now and then.
        switch (step % 9) {
        case 2:
            m.pop_back();
            m.push_back(make_bar(state));
            break;
        case 4:
            m.pop_back();
            m.pop_back();
            m.setlist(sample_bars(2));
            break;
        case 6:
            m.push_front(make_bar(state));
            m.pop_back();
            break;
        case 8:
            m.pop_front();
            m.push_back(make_bar(state));
            break;
        }
        m.kept.pos = pos;
        check("walk, after a change");
    }
}

TEST_P(KeptAverages, StreamingAtTheNewestBar) {
    m.setlist(sample_bars(30));
    for (int i = 0; i < 120; ++i) {
        m.push_back(make_bar(state));
        check("stream");
        if (i % 10 == 9) {
            m.pop_back();
            check("stream, newest bar taken back");
        }
    }
}

TEST_P(KeptAverages, FailedChangesKeepWhatIsKept) {
    m.setlist(sample_bars(40));
    check("before");
    const int four[4] = {1, 2, 3, 4};
    EXPECT_EQ(m.kept.push_back(four, 4), store::TSIC_LISTLENGTH_ERROR);
    EXPECT_EQ(m.kept.push_front(four, 4), store::TSIC_LISTLENGTH_ERROR);
    EXPECT_EQ(m.kept.setlist(four, 4), store::TSIC_LISTLENGTH_ERROR);
    check("after refused changes");
}

TEST_P(KeptAverages, EmptyAndTinyStores) {
    check("empty");
    m.pop_back();
    m.pop_front();
    check("empty after pops");
    for (int i = 0; i < 5; ++i) {
        m.push_back(make_bar(state));
        walk("tiny");
    }
    while (m.size() > 0) {
        m.pop_back();
        walk("shrinking");
    }
}

TEST_P(KeptAverages, NoMemoryForASequenceFallsBackToTheFreshResult) {
    m.setlist(sample_bars(20000));
    m.kept.pos = -3;
    std::vector<double> want;
    store::TSIC alone = m.fresh();
    const int want_status = GetParam().ask(alone, want);
    // A kept sequence of 20,000 averages takes 160,000 bytes; the fresh
    // computations need far less.
    fail_from = 100000;
    std::vector<double> got[3];
    int status[3];
    for (int round = 0; round < 3; ++round) {
        got[round].reserve(2);
        status[round] = GetParam().ask(m.kept, got[round]);
    }
    fail_from = 0;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(status[round], want_status);
        ASSERT_EQ(got[round].size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(bits(got[round][i]), bits(want[i]));
    }
    check("memory back");
}

// Evaluations at bars in random order, as the series commands set them,
// among them bars outside the store; pos stays where it is.
TEST_P(KeptAverages, EvaluationsInRandomOrder) {
    m.setlist(sample_bars(150));
    m.kept.pos = -3;
    std::uint32_t order = 31337;
    std::vector<double> want, got;
    for (int call = 0; call < 600; ++call) {
        order = order * 1103515245u + 12345u;
        const std::int64_t e = static_cast<std::int64_t>(order % 170u) - 10;
        // A fresh object answers from the calculator alone.
        store::TSIC fresh = m.fresh();
        int want_status = 0;
        {
            store::TSIC::Evaluation at(fresh);
            at.at(e);
            want_status = GetParam().ask(fresh, want);
        }
        store::TSIC::Evaluation at(m.kept);
        at.at(e);
        ASSERT_EQ(GetParam().ask(m.kept, got), want_status) << "e " << e;
        for (std::size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(bits(got[i]), bits(want[i]))
                << "e " << e << ": " << got[i] << " vs " << want[i];
        }
        if (call % 50 == 49) m.push_back(make_bar(state));
    }
    EXPECT_EQ(m.kept.pos, -3);
    check("after the evaluations");
}

INSTANTIATE_TEST_SUITE_P(Each, KeptAverages, testing::ValuesIn(kQueries),
                         [](const testing::TestParamInfo<Query>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == ' ' || c == '.' || c == '/') c = '_';
                             }
                             return name;
                         });

// Every query in turn at every bar of a walk: more sequences than the store
// keeps, so that they are dropped and made again all the time.
TEST(KeptAveragesInTurn, MoreSequencesThanAreKept) {
    std::uint32_t state = 77;
    Mirror m;
    for (int i = 0; i < 70; ++i) m.push_back(make_bar(state));
    for (int pos = -69; pos <= 0; ++pos) {
        m.kept.pos = pos;
        for (const Query& q : kQueries) m.expect_same("in turn", q);
        if (pos % 11 == 0) {
            m.pop_back();
            m.push_back(make_bar(state));
        }
    }
}

}  // namespace

namespace {

// The first time a store's prices are asked for as doubles, it keeps none.
void expect_none_kept(store::TSIC& s, const char* after) {
    for (char type : {'o', 'h', 'l', 'c', 'v'}) EXPECT_EQ(s.doubles(type), nullptr) << after;
}

// The doubles a store keeps of its prices hold the bars it holds, exactly.
void expect_doubles(store::TSIC& s, const char* after) {
    for (char type : {'o', 'h', 'l', 'c', 'v'}) {
        const indicators::Series& bars = s.series(type);
        const double* d = s.doubles(type);
        ASSERT_NE(d, nullptr) << after << ' ' << type;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            ASSERT_EQ(d[i], bars[i]) << after << ' ' << type << " bar " << i;
        }
    }
}

TEST(KeptDoubles, FollowEveryKindOfStoreChange) {
    std::uint32_t state = 5;
    store::TSIC s;
    expect_none_kept(s, "new");
    expect_doubles(s, "empty");
    for (int i = 0; i < 40; ++i) s.push_back(make_bar(state).data(), 5);
    expect_doubles(s, "push_back");
    const Bar front = make_bar(state);
    s.push_front(front.data(), 5);
    expect_doubles(s, "push_front");
    s.pop_front();
    s.pop_back();
    expect_doubles(s, "pop_front, pop_back");
    Bar list;
    for (int i = 0; i < 7; ++i) {
        const Bar bar = make_bar(state);
        list.insert(list.end(), bar.begin(), bar.end());
    }
    s.setlist(list.data(), static_cast<int>(list.size()));
    expect_doubles(s, "setlist");
    for (int i = 0; i < 3; ++i) s.pop_back();
    s.push_back(make_bar(state).data(), 5);
    expect_doubles(s, "pop_back, push_back");
    s.clear();
    s.push_back(front.data(), 5);
    expect_none_kept(s, "clear");
    expect_doubles(s, "clear");
}

}  // namespace
