#pragma once

#include <memory>
#include <vector>

#include "reportwriting/server/IAttributeForms.h"

namespace rw::server {

// The unit type of a working-set object of that server object type: 1 attribute, 3 metrics,
// 4 custom group, 5 consolidation; 0 for an object without a unit of its own.
int32_t TemplateUnitTypeOf(int32_t objectType);

// The template a report is built on, made from the report's working set: a unit per attribute,
// custom group and consolidation, and one metrics unit, where the first metric stands, holding
// every metric. Objects of other types have no unit.
class CReportTemplate : public IReportTemplate {
public:
    explicit CReportTemplate(const std::vector<std::shared_ptr<IServerObject>>& objects);
    std::vector<std::shared_ptr<ITemplateUnitEntry>> Units() override { return units_; }

private:
    std::vector<std::shared_ptr<ITemplateUnitEntry>> units_;
};

}  // namespace rw::server
