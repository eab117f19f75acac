/*
 * Keeps criteria in a vector in order of creation, beside a map from folded key to index that lets
 * Add refuse a key already taken. Lookups throw inside their wrapper, which reports the error and
 * answers null. The iterator walks the list through ItemByIndex, and the host's Item takes the
 * same path.
 */
#include "data/CRWCriteria.h"

#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWCriteriaIterator.h"
#include "data/CRWCriterion.h"
#include "platform/com/modTextRules.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWCriteria";
}

void CRWCriteria::Initialize(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        criteria_.clear();
        keys_.clear();
        return RWStatus::Done;
    });
}

std::shared_ptr<CRWCriterion> CRWCriteria::ItemByIndex(int32_t index) {
    return TracedReportAndSwallow(kClass, "ItemByIndex", std::shared_ptr<CRWCriterion>(), [&] {
        // Positions count from 1, so position 1 is criteria_[0], and 0 is refused like Count() +
        // 1.
        if (index < 1 || index > Count()) throw RWError(9, "Subscript out of range");
        return criteria_[static_cast<std::size_t>(index - 1)];
    });
}

std::shared_ptr<CRWCriterion> CRWCriteria::Add(const std::string& key) {
    return TracedReportAndSwallow(kClass, "Add", std::shared_ptr<CRWCriterion>(), [&] {
        // Keys are compared folded: after "Abc", the key "ABC" is refused.
        if (keys_.contains(FoldAscii(key))) {
            throw RWError(457, "This key is already associated with an element of this collection");
        }
        auto criterion = std::make_shared<CRWCriterion>();
        ErrorInfoPtr errorInfo;
        RWStatus status = RWStatus::Failed;
        criterion->Initialize(key, errorInfo, status);
        // Raised before either container is touched, so a criterion that fails to initialize
        // leaves no key without an entry.
        if (status == RWStatus::Failed) RWRaiseError(errorInfo);
        // The size before the push is the index the criterion is about to get: the third one is
        // stored under 2.
        keys_.emplace(FoldAscii(key), criteria_.size());
        criteria_.push_back(criterion);
        return criterion;
    });
}

std::shared_ptr<CRWCriterion> CRWCriteria::GetCriterionByCaption(const std::string& caption) {
    return TracedReportAndSwallow(kClass, "GetCriterionByCaption", std::shared_ptr<CRWCriterion>(), [&] {
        for (const auto& criterion : criteria_) {
            if (EqualsIgnoringAsciiCase(criterion->Caption(), caption)) return criterion;
        }
        throw RWError(5, "No criterion has the caption " + caption);
    });
}

void CRWCriteria::GetIterator(std::shared_ptr<IZEPIterator>& iterator, ErrorInfoPtr& errorInfo,
                              RWStatus& status) {
    RunTraced(kClass, "GetIterator", errorInfo, status, [&] {
        auto walk = std::make_shared<CRWCriteriaIterator>();
        RWStatus initialized = RWStatus::Failed;
        // shared_from_this needs the list to be owned by a shared_ptr already; the walk then
        // shares that ownership.
        walk->Initialize(shared_from_this(), errorInfo, initialized);
        // The walk is handed over even when its Initialize failed, so the status and not the
        // pointer tells whether it can be used.
        iterator = std::move(walk);
        return initialized;
    });
}

std::shared_ptr<IZEPIterator> CRWCriteria::GetIterator() {
    Pass();
    std::shared_ptr<IZEPIterator> iterator;
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { GetIterator(iterator, errorInfo, status); });
    return iterator;
}

std::shared_ptr<IZEPRWCriterion> CRWCriteria::Item(int32_t index) {
    Pass();
    return ItemByIndex(index);
}

}  // namespace rw
