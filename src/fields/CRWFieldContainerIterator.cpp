#include "fields/CRWFieldContainerIterator.h"

#include "core/modRWErrorTrap.h"
#include "fields/IRWFieldContainer.h"

namespace rw {

void CRWFieldContainerIterator::Initialize(CRWDocument& document,
                                           const std::shared_ptr<IRWFieldContainer>& container,
                                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWFieldContainerIterator", "Initialize", errorInfo, status, [&] {
        container_ = RWRequire(container, "field container");
        document_ = &document;
        return RWStatus::Done;
    });
}

}  // namespace rw
