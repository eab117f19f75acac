#pragma once

#include <string>
#include <string_view>

namespace rw {

// A key with A–Z folded to a–z (the platform's key rule), kept on the stack: lookups fold every
// key they are given, and keys are short, so a fold should not cost an allocation.
class FoldedKey {
public:
    explicit FoldedKey(std::string_view key) {
        char* at = room_;
        if (key.size() > sizeof(room_)) {
            spill_.resize(key.size());
            at = spill_.data();
        }
        for (std::size_t i = 0; i < key.size(); ++i) {
            const char c = key[i];
            at[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        view_ = std::string_view(at, key.size());
    }
    FoldedKey(const FoldedKey&) = delete;
    FoldedKey& operator=(const FoldedKey&) = delete;
    std::string_view View() const { return view_; }

private:
    char room_[64];
    std::string spill_;  // a longer key
    std::string_view view_;
};

}  // namespace rw
