// The states of recurrences that a store keeps between calls, so that a walk
// over every bar of a long history, or a stream of appended bars, costs one
// step per new bar instead of a walk from the oldest bar.
//
// A sequence of states is kept per indicator, series and parameters, in a
// small fixed number of slots, the least recently used going first.  The
// state at a bar depends only on that bar and the bars before it: appending
// bars keeps every kept state and the sequence is extended on demand,
// removing the newest bars trims it, and any change at the front (or
// emptying the store) drops everything.
#pragma once

#include "indicators/recurrences.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

class KeptStates {
    using Word = std::uint64_t;

public:
    // What a sequence is kept for: the indicator, the series it reads (where
    // it reads a chosen one) and its parameters.
    struct Key {
        int indicator = -1;  // -1 for an unused slot
        int which = 0;
        int t = 0;
        int n = 0;
        double a = 0.0;
        double b = 0.0;
        bool operator==(const Key&) const = default;
    };

    // The kept states, read by bar index.
    template <typename State>
    class View {
    public:
        View() = default;
        View(const Word* words, std::int64_t first) : words_(words), first_(first) {}
        explicit operator bool() const { return words_ != nullptr; }
        State operator[](std::int64_t i) const {
            State s;
            std::memcpy(&s, words_ + static_cast<std::size_t>(i - first_) * kWidth, sizeof s);
            return s;
        }

    private:
        static constexpr std::size_t kWidth = sizeof(State) / sizeof(Word);
        const Word* words_ = nullptr;
        std::int64_t first_ = 0;
    };

    // The states of r kept for key, holding at least those up to bar e, which
    // r defines.  room is the number of bars the series have room for, so
    // that appended bars extend the sequence without moving it each time.
    // Empty when nothing is kept for the call: the first time a sequence is
    // asked for (a one-off query keeps no memory), or when its memory cannot
    // be had.
    template <typename R>
    View<typename R::State> sequence(const Key& key, const R& r, std::int64_t e, std::size_t room);

    // The series now hold this many bars, the newest ones having been removed.
    void trim(std::size_t bars);
    // The series changed at the front or were emptied: nothing kept is valid.
    void drop();

private:
    struct Slot {
        Key key;
        std::int64_t first = 0;  // the bar of the first state
        std::size_t width = 0;   // words per state
        std::uint64_t used = 0;
        std::vector<Word> words;
    };

    static constexpr std::size_t kSlots = 8;

    Slot& slot(const Key& key, bool& found);
    // Room for that many states; false, with the slot emptied, when it
    // cannot be had.
    static bool reserve(Slot& s, std::size_t states, std::size_t room);

    template <typename State>
    static void append(Slot& s, const State& state) {
        const std::size_t at = s.words.size();
        s.words.resize(at + s.width);
        std::memcpy(s.words.data() + at, &state, sizeof state);
    }

    std::array<Slot, kSlots> slots_;
    std::uint64_t clock_ = 0;
};

template <typename R>
KeptStates::View<typename R::State> KeptStates::sequence(const Key& key, const R& r, std::int64_t e,
                                                         std::size_t room) {
    using State = typename R::State;
    static_assert(std::is_trivially_copyable_v<State> && sizeof(State) % sizeof(Word) == 0);
    bool found = false;
    Slot& s = slot(key, found);
    if (!found) {
        s.first = r.seed_index();
        s.width = sizeof(State) / sizeof(Word);
        return {};
    }
    const auto needed = static_cast<std::size_t>(e - s.first + 1);
    const std::size_t have = s.words.size() / s.width;
    if (needed > have) {
        const auto first = static_cast<std::size_t>(s.first);
        if (!reserve(s, needed, room > first ? room - first : 0)) return {};
        // Within the room reserved: appending cannot fail.
        State state;
        if (have == 0) {
            state = r.seed();
            append(s, state);
        } else {
            state = View<State>(s.words.data(), s.first)[s.first + have - 1];
        }
        for (std::int64_t i = s.first + static_cast<std::int64_t>(s.words.size() / s.width); i <= e;
             ++i) {
            state = r.next(state, i);
            append(s, state);
        }
    }
    return {s.words.data(), s.first};
}
