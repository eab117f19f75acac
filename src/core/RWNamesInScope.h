#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace rw {

// The names a default name must not take, counted, so that two objects bearing one name are
// told apart: removing one of them leaves the name taken. Comparison is exact and with case.
class RWNamesInScope {
public:
    bool Contains(const std::string& name) const { return counts_.contains(name); }
    void Add(const std::string& name) { ++counts_[name]; }
    // Takes one bearer of the name away; a name not held is ignored.
    void Remove(const std::string& name);
    void Rename(const std::string& oldName, const std::string& newName);
    std::size_t Size() const { return counts_.size(); }

private:
    std::unordered_map<std::string, int32_t> counts_;
};

}  // namespace rw
