#include "platform/host/CNameValueList.h"

namespace rw {

void CNameValueList::Add(const std::string& name, const Variant& value) {
    entries_.emplace_back(name, value);
    firstByName_.emplace(name, entries_.size() - 1);
}

Variant CNameValueList::Item(const std::string& name) {
    const auto found = firstByName_.find(name);
    return found == firstByName_.end() ? Variant() : entries_[found->second].second;
}

}  // namespace rw
