#pragma once

#include <string>
#include <unordered_map>
#include <utility>

#include "core/InlineVector.h"
#include "reportwriting/INameValueList.h"

namespace rw {

class CNameValueList : public INameValueList {
public:
    // Provided, so that a list made by make_shared is not first cleared byte by byte: the room
    // for its first entries is most of it.
    CNameValueList() {}
    void Add(const std::string& name, const Variant& value) override;
    Variant Item(const std::string& name) override;
    int32_t Count() override { return static_cast<int32_t>(entries_.size()); }

private:
    // An undo record's parameters, the common list, are four; an event's one or two.
    InlineVector<std::pair<std::string, Variant>, 4> entries_;
    std::unordered_map<std::string, size_t> firstByName_;  // made once the list is long enough
};

}  // namespace rw
