// A vector whose memory a thread reuses from one window to the next: a new
// one takes the storage that a window of this thread left (the sliding
// windows' queues, rings and tails, the rank correlation's trees), so that a
// point value or a series computed again and again allocates nothing once
// the thread has made its first.  The values are the window's own: only the
// storage is reused, never what it held.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace kernels {

template <typename T>
class Reused {
public:
    Reused() {
        std::vector<std::vector<T>>& left = spare();
        if (!left.empty()) {
            v_ = std::move(left.back());
            left.pop_back();
            v_.clear();
        }
    }
    Reused(const Reused& other) : Reused() { v_.assign(other.v_.begin(), other.v_.end()); }
    Reused& operator=(const Reused&) = delete;
    ~Reused() {
        std::vector<std::vector<T>>& left = spare();
        if (v_.capacity() > 0 && left.size() < kKept) left.push_back(std::move(v_));
    }

    std::vector<T>& operator*() { return v_; }
    const std::vector<T>& operator*() const { return v_; }
    std::vector<T>* operator->() { return &v_; }
    const std::vector<T>* operator->() const { return &v_; }

private:
    // At most this many of a thread's vectors of T are kept.
    static constexpr std::size_t kKept = 64;
    static std::vector<std::vector<T>>& spare() {
        thread_local std::vector<std::vector<T>> left;
        return left;
    }

    std::vector<T> v_;
};

}  // namespace kernels
