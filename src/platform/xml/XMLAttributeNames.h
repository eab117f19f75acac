#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rw {

// The names of one element's attributes met so far, so that an attribute given twice is found,
// which the parser underneath lets through (it keeps both, and a lookup by name finds the first).
// An element has few attributes as a rule: they are compared one by one, and past a handful a
// set keeps the check linear, so an element of very many costs no more than a pass over them.
class XMLAttributeNames {
public:
    // Forgets every name: the next element's are met.
    void Clear() {
        names_.clear();
        if (!set_.empty()) set_.clear();
    }
    // False when the element already has the name; `name` must outlive the element's check.
    bool Add(std::string_view name) {
        if (names_.size() >= kLinear) return AddToSet(name);
        for (const auto known : names_) {
            if (known == name) return false;
        }
        names_.push_back(name);
        if (names_.size() == kLinear) set_.insert(names_.begin(), names_.end());
        return true;
    }

private:
    static constexpr std::size_t kLinear = 16;

    bool AddToSet(std::string_view name);

    std::vector<std::string_view> names_;
    std::unordered_set<std::string_view> set_;
};

}  // namespace rw
