#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace rw {

// A vector whose first `N` elements live inside the object. The short lists made for every edit
// (a notification's parameters, its one field and property, an undo record's four values, a step's
// one command) then cost no allocation of their own: on the paths that change thousands of fields
// an allocation per list was most of the list's cost. Past `N` it grows as a vector does.
// It neither copies nor moves (its elements may sit inside it); the classes that hold one are
// made once and shared.
template <class T, std::size_t N>
class InlineVector {
    static_assert(N > 0, "an inline vector holds at least one element in place");
    static_assert(std::is_nothrow_move_constructible_v<T>, "growth moves the elements");

public:
    InlineVector() = default;
    InlineVector(const InlineVector&) = delete;
    InlineVector& operator=(const InlineVector&) = delete;
    ~InlineVector() {
        clear();
        Release();
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](std::size_t at) { return data_[at]; }
    const T& operator[](std::size_t at) const { return data_[at]; }

    // The new element is made before anything moves, so `args` may refer to an element already
    // held; should making it fail, the vector is as it was.
    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (size_ < capacity_) {
            std::construct_at(data_ + size_, std::forward<Args>(args)...);
            return data_[size_++];
        }
        // Never less than N, which some compilers cannot tell from the doubling alone.
        const std::size_t capacity = std::max(capacity_ * 2, N + 1);
        T* grown = std::allocator<T>().allocate(capacity);
        try {
            std::construct_at(grown + size_, std::forward<Args>(args)...);
        } catch (...) {
            std::allocator<T>().deallocate(grown, capacity);
            throw;
        }
        for (std::size_t at = 0; at < size_; ++at) {
            std::construct_at(grown + at, std::move(data_[at]));
            std::destroy_at(data_ + at);
        }
        Release();
        data_ = grown;
        capacity_ = capacity;
        return data_[size_++];
    }
    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }

    // Drops the elements from `count` on; a larger `count` changes nothing. Storage is kept.
    void truncate(std::size_t count) {
        while (size_ > count) std::destroy_at(data_ + --size_);
    }
    void clear() { truncate(0); }

private:
    T* Inline() { return reinterpret_cast<T*>(inline_); }
    void Release() {
        if (data_ != Inline()) std::allocator<T>().deallocate(data_, capacity_);
    }

    alignas(T) std::byte inline_[N * sizeof(T)];
    T* data_ = Inline();
    std::size_t size_ = 0;
    std::size_t capacity_ = N;
};

}  // namespace rw
