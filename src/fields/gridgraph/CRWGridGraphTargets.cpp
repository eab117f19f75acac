#include "fields/gridgraph/CRWGridGraphTargets.h"

#include "core/modRWErrorTrap.h"

namespace rw {

void CRWGridGraphTargets::Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWGridGraphTargets", "Construct", errorInfo, status, [&] {
        document_ = &document;
        sources_.clear();
        targets_.clear();
        return RWStatus::Done;
    });
}

void CRWGridGraphTargets::Terminate(TerminateMode) {
    document_ = nullptr;
    sources_.clear();
    targets_.clear();
}

}  // namespace rw
