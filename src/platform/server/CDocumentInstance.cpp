/*
 * Answers a live document's questions about its reports and group-by levels from the shared
 * definition, so a lookup sees the datasets as they stand at that moment.
 */
#include "platform/server/CDocumentInstance.h"

#include "platform/server/CReportInstance.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

std::shared_ptr<IReportInstance> CDocumentInstance::ReportInstance(const std::string& datasetId) {
    const auto& datasets = definition_->OwnDatasets();
    const auto index = datasets->IndexOf(datasetId);
    // The cast gives null for a report of another class, so that case, an unknown dataset and a
    // deleted report fail alike.
    auto report = index ? std::dynamic_pointer_cast<CReport>(datasets->Entries()[*index]->Report()) : nullptr;
    if (!report || report->Deleted()) {
        Fail(failures::ObjectNotFound, "The document has no dataset " + datasetId);
    }
    return std::make_shared<CReportInstance>(std::move(report));
}

std::shared_ptr<IGroupByInformation> CDocumentInstance::GroupByInformation() {
    return CGroupByInformation::Top(*definition_, groupByValues_);
}

void CDocumentInstance::SetGroupByElements(const std::string& levelKey, std::vector<std::string> elementKeys) {
    (*groupByValues_)[levelKey] = std::move(elementKeys);
}

}  // namespace rw::server
