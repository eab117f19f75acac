#pragma once

#include <memory>
#include <string>

#include "platform/server/CReport.h"
#include "reportwriting/server/IServerSession.h"

namespace rw::server {

// A report made from a data source; it is its own working set.
class CReportInstance : public IReportInstance,
                        public IAttributeForms,
                        public IWorkingSet,
                        public IWorkingSetTemplate,
                        public std::enable_shared_from_this<CReportInstance> {
public:
    explicit CReportInstance(std::shared_ptr<CReport> report) : report_(std::move(report)) {}

    std::shared_ptr<IAttributeForms> Workingset() override { return shared_from_this(); }
    std::shared_ptr<IElementSource> FormsOf(const std::shared_ptr<IAttribute>& attribute) override;
    std::shared_ptr<IServerObjectList> ObjectList(int32_t flags,
                                                  const std::shared_ptr<IFolder>& folder) override;
    std::string Alias(const std::shared_ptr<IServerObject>& object) override;
    std::shared_ptr<IReportTemplate> WorkingSetTemplate() override { return report_->Template(); }
    bool MetricFlag(const std::shared_ptr<IServerObject>& object) override {
        return object && report_->MetricFlag(object->ID());
    }

private:
    std::shared_ptr<CReport> report_;
    // Where the last alias was found: a walk of the working set in order asks for the next one,
    // which is then answered without a lookup.
    std::size_t next_ = 0;
};

}  // namespace rw::server
