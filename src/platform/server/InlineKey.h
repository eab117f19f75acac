#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rw::server {

// A key or ID kept inside the object that owns it. One of the server's own length (32 characters)
// needs no allocation: comparing it, which a lookup does before it reads the owner, reads the
// owner's own memory instead of a string of its own elsewhere. A longer one is kept in a string.
class InlineKey {
public:
    InlineKey() = default;
    explicit InlineKey(std::string_view text) {
        if (text.size() <= kRoom) {
            std::copy(text.begin(), text.end(), room_);
            size_ = static_cast<uint8_t>(text.size());
        } else {
            long_ = text;
        }
    }

    std::string_view View() const { return long_.empty() ? std::string_view(room_, size_) : std::string_view(long_); }
    std::string Text() const { return std::string(View()); }

private:
    static constexpr std::size_t kRoom = 32;
    char room_[kRoom];
    uint8_t size_ = 0;
    std::string long_;
};

}  // namespace rw::server
