#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reportwriting/INameValueList.h"

namespace rw {

class CNameValueList : public INameValueList {
public:
    void Add(const std::string& name, const Variant& value) override;
    Variant Item(const std::string& name) override;
    int32_t Count() override { return static_cast<int32_t>(entries_.size()); }

private:
    std::vector<std::pair<std::string, Variant>> entries_;
    std::unordered_map<std::string, size_t> firstByName_;  // made once the list is long enough
};

}  // namespace rw
