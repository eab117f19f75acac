/*
 * Keeps a template's restorable state beside three lists: unit-axis units, metrics-axis units and
 * threshold entries. The axis objects store no units: each is a handle made per call that holds
 * the template weakly and passes additions to AddUnitTo, which picks the list. Units joins what
 * the state yields with both lists. The template's public calls here start with CheckAlive, so a
 * deleted template fails before its members are read.
 */
#include "platform/server/CTemplate.h"

#include "platform/server/CReportTemplate.h"
#include "platform/server/CReportTemplateUnit.h"
#include "platform/server/ServerCommon.h"

namespace rw::server {

namespace {

// One axis of a template; it appends to the template it was taken from.
class CTemplateAxis : public ITemplateAxis {
public:
    CTemplateAxis(std::weak_ptr<CTemplate> owner, bool metrics) : owner_(std::move(owner)), metrics_(metrics) {}

    std::shared_ptr<ITemplateUnitEntry> AddUnit(int32_t kind, int32_t) override {
        // The lock keeps the template in existence while the unit is appended; an axis handle
        // alone does not.
        const auto owner = owner_.lock();
        if (!owner) Fail(failures::ObjectNotFound, "The template of this axis is gone");
        return owner->AddUnitTo(metrics_, kind);
    }

private:
    std::weak_ptr<CTemplate> owner_;
    bool metrics_;
};

}  // namespace

CTemplate::CTemplate(std::weak_ptr<CServer> server, std::string id)
    : CServerObject(std::move(server), std::move(id), kTypeTemplate) {}

std::vector<std::shared_ptr<ITemplateUnitEntry>> CTemplate::Units() {
    CheckAlive();
    auto units = CReportTemplate(state_.units).Units();
    units.insert(units.end(), unitAxis_.begin(), unitAxis_.end());
    units.insert(units.end(), metricsAxis_.begin(), metricsAxis_.end());
    return units;
}

std::shared_ptr<ITemplateAxis> CTemplate::UnitAxis() {
    CheckAlive();
    return std::make_shared<CTemplateAxis>(weak_from_this(), false);
}

std::shared_ptr<ITemplateAxis> CTemplate::MetricsAxis() {
    CheckAlive();
    return std::make_shared<CTemplateAxis>(weak_from_this(), true);
}

std::shared_ptr<ITemplateUnitEntry> CTemplate::AddUnitTo(bool metricsAxis, int32_t kind) {
    CheckAlive();
    // The kinds do not overlap: 3 fits the metrics axis alone, 1, 2, 4 and 5 the unit axis alone.
    // Kind 3 on the unit axis fails before a unit is made, so both lists stay as they were.
    const bool fits = metricsAxis ? kind == 3 : (kind == 1 || kind == 2 || kind == 4 || kind == 5);
    if (!fits) Fail(failures::InvalidArgument, "The axis holds no unit of kind " + std::to_string(kind));
    auto unit = std::make_shared<CReportTemplateUnit>(kind, std::vector<std::shared_ptr<IServerObject>>{});
    (metricsAxis ? metricsAxis_ : unitAxis_).push_back(unit);
    return unit;
}

std::shared_ptr<IFilterExpression> CTemplate::ViewFilter() {
    CheckAlive();
    return QueryInterface<IFilterExpression>(state_.viewFilter);
}

std::vector<std::shared_ptr<IThresholdSetOwner>> CTemplate::ThresholdEntries() {
    CheckAlive();
    return thresholdEntries_;
}

std::shared_ptr<CThresholdEntry> CTemplate::AddThresholdEntry() {
    CheckAlive();
    auto entry = std::make_shared<CThresholdEntry>();
    thresholdEntries_.push_back(entry);
    return entry;
}

}  // namespace rw::server
