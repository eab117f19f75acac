#include "core/RWNamesInScope.h"

namespace rw {

void RWNamesInScope::Remove(const std::string& name) {
    const auto found = counts_.find(name);
    if (found == counts_.end()) return;
    if (--found->second == 0) counts_.erase(found);
}

void RWNamesInScope::Rename(const std::string& oldName, const std::string& newName) {
    if (oldName == newName) return;
    Remove(oldName);
    Add(newName);
}

}  // namespace rw
