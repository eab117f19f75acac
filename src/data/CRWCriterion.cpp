/*
 * Stores the key as the criterion's ID; caption, data and the sortable flag stay as they are until
 * their setters run.
 */
#include "data/CRWCriterion.h"

#include "core/modRWErrorTrap.h"

namespace rw {

void CRWCriterion::Initialize(const std::string& key, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWCriterion", "Initialize", errorInfo, status, [&] {
        id_ = key;
        return RWStatus::Done;
    });
}

}  // namespace rw
