#include "platform/host/CNameValueList.h"

namespace rw {

namespace {
// Up to this many entries a scan is quicker than a hash and costs no allocation.
constexpr std::size_t kIndexedFrom = 8;
}  // namespace

void CNameValueList::Add(const std::string& name, const Variant& value) {
    entries_.emplace_back(name, value);
    if (entries_.size() == kIndexedFrom) {
        for (std::size_t i = 0; i < entries_.size(); ++i) firstByName_.emplace(entries_[i].first, i);
    } else if (entries_.size() > kIndexedFrom) {
        firstByName_.emplace(name, entries_.size() - 1);
    }
}

Variant CNameValueList::Item(const std::string& name) {
    if (entries_.size() < kIndexedFrom) {
        for (const auto& [entryName, value] : entries_) {
            if (entryName == name) return value;
        }
        return Variant();
    }
    const auto found = firstByName_.find(name);
    return found == firstByName_.end() ? Variant() : entries_[found->second].second;
}

}  // namespace rw
