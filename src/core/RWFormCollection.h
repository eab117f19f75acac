#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "reportwriting/server/IAttributeForms.h"

namespace rw {

// The forms of an attribute that a dataset uses, in order, keyed by the IDs of their server
// objects (compared without regard to case), as the server lookups hand them out.
class RWFormCollection {
public:
    // Raises 457 when a form is already kept under the key; nothing is added then.
    void Add(std::shared_ptr<ISortCriterion> form, const std::string& key);
    int32_t Count() const { return static_cast<int32_t>(forms_.size()); }
    // The form at a 1-based position; raises 9 outside 1..Count.
    const std::shared_ptr<ISortCriterion>& Item(int32_t position) const;
    // Null when no form is kept under the key.
    std::shared_ptr<ISortCriterion> Find(const std::string& key) const;

private:
    std::vector<std::shared_ptr<ISortCriterion>> forms_;
    std::unordered_map<std::string, std::shared_ptr<ISortCriterion>> byKey_;
};

}  // namespace rw
