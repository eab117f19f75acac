#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rw::server {

// A key or ID kept inside the object that owns it. One of the server's own length (32 characters)
// needs no allocation: comparing it, which a lookup does before it reads the owner, reads the
// owner's own memory instead of a string of its own elsewhere. A longer one is kept in a block of
// its own, whose address takes the room's place, so that the key stays 40 bytes and the objects
// that embed one (a definition node) stay few lines.
class InlineKey {
public:
    InlineKey() = default;
    explicit InlineKey(std::string_view text) { Assign(text); }
    InlineKey(const InlineKey& other) { Assign(other.View()); }
    InlineKey(InlineKey&& other) noexcept { Take(other); }
    InlineKey& operator=(const InlineKey& other) {
        if (this != &other) {
            InlineKey copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineKey& operator=(InlineKey&& other) noexcept {
        if (this != &other) {
            Free();
            Take(other);
        }
        return *this;
    }
    ~InlineKey() { Free(); }

    std::string_view View() const { return {IsLong() ? long_ : room_, size_}; }
    std::string Text() const { return std::string(View()); }

private:
    static constexpr std::size_t kRoom = 32;

    bool IsLong() const { return size_ > kRoom; }

    void Assign(std::string_view text) {
        size_ = text.size();
        char* to = room_;
        if (IsLong()) to = long_ = new char[text.size()];
        std::copy(text.begin(), text.end(), to);
    }
    // Moves the other key's text here (this one holds none) and leaves the other empty.
    void Take(InlineKey& other) {
        size_ = other.size_;
        if (IsLong()) {
            long_ = other.long_;
        } else {
            std::copy(other.room_, other.room_ + size_, room_);
        }
        other.size_ = 0;
    }
    void Free() {
        if (IsLong()) delete[] long_;
    }

    union {
        char room_[kRoom];
        char* long_;  // while the key is longer than the room
    };
    std::size_t size_ = 0;
};

}  // namespace rw::server
