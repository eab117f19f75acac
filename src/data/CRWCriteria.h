#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/RWDoorway.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPRWCriteria.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWCriterion;

// The criteria a sort key offers, in order of creation, keyed by their IDs (without regard to
// case). A snapshot: nothing in it follows later changes of the sort or the dataset.
class CRWCriteria : public IZEPRWCriteria, public std::enable_shared_from_this<CRWCriteria>, private RWOwnDoor {
public:
    // A new, empty list. Status 1.
    void Initialize(ErrorInfoPtr& errorInfo, RWStatus& status);
    // 0 before Initialize.
    int32_t Count() override {
        Pass();
        return static_cast<int32_t>(criteria_.size()); }
    // Null, the failure reported, outside 1..Count.
    std::shared_ptr<CRWCriterion> ItemByIndex(int32_t index);
    // A new criterion under the key; null, the failure reported, when the key is taken.
    std::shared_ptr<CRWCriterion> Add(const std::string& key);
    // The first criterion whose caption equals `caption` without regard to case; null, the
    // failure reported, when none does.
    std::shared_ptr<CRWCriterion> GetCriterionByCaption(const std::string& caption);
    // A new CRWCriteriaIterator over the list. Status 1, or 3 with `errorInfo`.
    void GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo, RWStatus& status);

    // The host's members: the iterator (a failure raised as a ComError) and ItemByIndex.
    std::shared_ptr<IZEPIterator> GetIterator() override;
    std::shared_ptr<IZEPRWCriterion> Item(int32_t index) override;

private:
    std::vector<std::shared_ptr<CRWCriterion>> criteria_;
    std::unordered_map<std::string, std::size_t> keys_;  // folded key → index
};

}  // namespace rw
