#include "fields/CRWFieldsData.h"

#include "core/modRWErrorTrap.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWFieldsData";
}

void CRWFieldsData::LoadSubsectionFields(const std::shared_ptr<IDefinitionNode>& node,
                                         ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "LoadSubsectionFields", errorInfo, status, [&] {
        RWRequire(node, "subsection node");
        return RWStatus::Done;
    });
}

void CRWFieldsData::SaveSubsectionFields(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveSubsectionFields", errorInfo, status, [&] { return RWStatus::Done; });
}

}  // namespace rw
