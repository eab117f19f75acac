#include "platform/server/CReportInstance.h"

#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<IElementSource> CReportInstance::FormsOf(const std::shared_ptr<IAttribute>& attribute) {
    if (!attribute) Fail(failures::InvalidArgument, "No attribute was given");
    auto forms = report_->FindWorkingSetForms(attribute->Info()->ID());
    if (!forms) return std::make_shared<CElementSource>();
    return forms;
}

}  // namespace rw::server
