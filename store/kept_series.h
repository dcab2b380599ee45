// The series a store computes over its bars and keeps between calls, so that
// asking again (another bar, another range, the next bar of a stream) costs
// only the bars not yet computed: its prices as doubles, the states of the
// recurrences behind its point indicators, the series of TA-Lib's functions,
// the whole series of the series commands.
//
// One policy for all of them:
// - what: a series is kept under the bytes of what it depends on besides the
//   bars (its key), as columns of one double per bar;
// - when: from the second time its key is asked for, so that a one-off
//   query (one whole series of each of many stores) keeps no memory;
// - how much: at most kSlots keys and kColumns columns of the store's length
//   in all, the least recently used let go first;
// - change: a value at a bar depends only on that bar and the bars before
//   it, so appended bars leave every kept value valid (the series is carried
//   on over them when next asked for; a ta function whose outputs look ahead
//   writes again, as it goes on, every element that the new bars change),
//   removing the newest bars trims each
//   series to the bars left, and any other change makes every kept value
//   stale (the keys stay asked for, unless the store was emptied).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace store {

// The kinds of change that a store's mutators report, one per change.
enum class BarChange { kAppended, kNewestRemoved, kRewritten };

class KeptSeries {
public:
    // The bytes of what a series depends on besides the bars: the kind of
    // series first, then what it computes, reads and is given.
    // Every key a store makes holds at most kBytes (its makers check it).
    class Key {
    public:
        static constexpr std::size_t kBytes = 320;
        Key& add(const void* data, std::size_t size) {
            std::memcpy(bytes_.data() + size_, data, size);
            size_ += size;
            return *this;
        }
        template <class Part>
        Key& add(const Part& part) {
            static_assert(std::is_scalar_v<Part>);
            return add(&part, sizeof part);
        }
        // The byte after the kind (the first of what tells keys of a kind
        // apart) compared first.
        bool operator==(const Key& other) const {
            return size_ == other.size_ && (size_ < 2 || bytes_[1] == other.bytes_[1]) &&
                   std::memcmp(bytes_.data(), other.bytes_.data(), size_) == 0;
        }

    private:
        std::array<unsigned char, kBytes> bytes_;  // the first size_ of them
        std::size_t size_ = 0;
    };

    // Its values at the store's first `bars` bars, defined from bar `begin`
    // on: column k holds the value at bar i at values[k * stride + i].
    struct Series {
        Key key;
        int columns = 0;
        std::size_t bars = 0;
        std::size_t begin = 0;
        std::size_t stride = 0;
        std::vector<double> values;
        std::uint64_t used = 0;  // 0: a free slot

        const double* column(int k) const {
            return values.data() + static_cast<std::size_t>(k) * stride;
        }
    };

    // The limits leave room for every series that one call asks for (a ta
    // function's seven prices and its own columns, at most kMaxColumns): no
    // series is let go while the call reads it.
    static constexpr std::size_t kSlots = 32;
    static constexpr std::size_t kColumns = 128;
    static constexpr int kMaxColumns = 64;

    // The series of key over at least the store's first `bars` bars, or
    // null when nothing is kept for
    // this call: the first time the key is asked for, when its columns are
    // more than can be kept, or when its memory cannot be had.  What is
    // kept is carried on by
    //     std::size_t make(double* const* columns, std::size_t kept,
    //                      std::size_t begin, std::size_t bars)
    // which writes the values of bars [kept, bars) from those of the bars
    // before kept (kept is 0 when there are none; they are defined from bar
    // begin on) and returns the first output bar.  If make throws, nothing
    // is kept for the key.
    template <class Make>
    const Series* series(const Key& key, int columns, std::size_t bars, Make&& make);

    // What is kept of key in `columns` columns, as it is: null when nothing
    // is.  Asks for nothing.
    const Series* find(const Key& key, int columns) const;

    // The store changed so; it now holds `bars` bars.
    void on_change(BarChange kind, std::size_t bars);

private:
    // The slot of key, the least recently used one given to it when it has
    // none (known false).
    Series& slot(const Key& key, bool& known);
    // Room in s for `columns` columns of `bars` bars, others let go while
    // the columns kept are too many; false, with s emptied, when it cannot
    // be had.
    bool make_room(Series& s, int columns, std::size_t bars);
    static void empty(Series& s);

    std::array<Series, kSlots> slots_;
    std::uint64_t clock_ = 0;
    // The slot found last, looked at first: a walk asks for one key at
    // every bar.
    std::size_t last_ = 0;
};

template <class Make>
const KeptSeries::Series* KeptSeries::series(const Key& key, int columns, std::size_t bars,
                                             Make&& make) {
    bool known = false;
    Series& s = slot(key, known);
    if (!known || columns > kMaxColumns) return nullptr;
    if (s.columns == columns && s.bars >= bars) return &s;
    if (!make_room(s, columns, bars)) return nullptr;
    const std::size_t kept = s.bars;
    // Stale while it is made: a throw leaves nothing kept.
    s.bars = 0;
    double* at[kMaxColumns];
    for (int k = 0; k < columns; ++k)
        at[k] = s.values.data() + static_cast<std::size_t>(k) * s.stride;
    s.begin = make(static_cast<double* const*>(at), kept, s.begin, bars);
    s.bars = bars;
    return &s;
}

}  // namespace store
