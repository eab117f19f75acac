/*
 * Implements template units as a list of places, each holding an object that a setter checks
 * against the unit's kind. The unit kind decides which calls give a result: queries for another
 * kind return null or an empty list, while the metrics list calls and the one-place calls fail on
 * the wrong kind. Metrics units can grow after construction; the others work through their first
 * place.
 */
#include "platform/server/CReportTemplateUnit.h"

#include "platform/server/ServerCommon.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::server {

namespace {

// The server object type a place of a unit of that kind takes; 0 for a kind without one.
int32_t ObjectTypeOfUnit(int32_t unitType) {
    switch (unitType) {
        case 1: return kTypeAttribute;
        case 2: return kTypeDimension;
        case 3: return kTypeMetric;
        case 4: return kTypeCustomGroup;
        case 5: return kTypeConsolidation;
        default: return 0;
    }
}

}  // namespace

void CTemplateUnitItem::SetItemObject(const std::shared_ptr<IServerObject>& object) {
    if (!object) Fail(failures::InvalidArgument, "No object was given for the template unit");
    // Both checks come before the assignment, so a refused object leaves the old one in place. The
    // constructor stores its object without them.
    if (objectType_ != 0 && object->Type() != objectType_)
        Fail(failures::InvalidArgument, "Object " + object->ID() + " does not fit the template unit");
    object_ = object;
}

CReportTemplateUnit::CReportTemplateUnit(int32_t unitType, const std::vector<std::shared_ptr<IServerObject>>& objects)
    : unitType_(unitType) {
    const int32_t objectType = ObjectTypeOfUnit(unitType);
    for (const auto& object : objects) places_.push_back(std::make_shared<CTemplateUnitItem>(objectType, object));
    // The empty place gives OnePlace something to return, so an object can be set later. A metrics
    // unit may start with no places and then counts 0.
    if (unitType != 3 && places_.empty()) places_.push_back(std::make_shared<CTemplateUnitItem>(objectType, nullptr));
}

std::shared_ptr<IServerObject> CReportTemplateUnit::ObjectOf(int32_t kind) const {
    return unitType_ == kind && !places_.empty() ? places_.front()->ItemObject() : nullptr;
}

std::shared_ptr<IAttribute> CReportTemplateUnit::Attribute() {
    // Null comes back for another kind, for an empty place, and for an object that does not
    // implement IAttribute.
    return std::dynamic_pointer_cast<IAttribute>(ObjectOf(1));
}

std::shared_ptr<IDimension> CReportTemplateUnit::Dimension() {
    // The unit itself serves as the dimension, so it must already be owned by a shared_ptr; the
    // same holds for custom group and consolidation.
    return unitType_ == 2 ? shared_from_this() : nullptr;
}

std::shared_ptr<ICustomGroup> CReportTemplateUnit::CustomGroup() {
    return unitType_ == 4 ? shared_from_this() : nullptr;
}

std::shared_ptr<IConsolidation> CReportTemplateUnit::Consolidation() {
    return unitType_ == 5 ? shared_from_this() : nullptr;
}

std::vector<std::shared_ptr<IServerObject>> CReportTemplateUnit::TemplateMetrics() {
    std::vector<std::shared_ptr<IServerObject>> metrics;
    if (unitType_ != 3) return metrics;
    for (const auto& place : places_) metrics.push_back(place->ItemObject());
    return metrics;
}

std::shared_ptr<IServerObject> CReportTemplateUnit::Info() {
    return unitType_ == 3 || places_.empty() ? nullptr : places_.front()->ItemObject();
}

void CReportTemplateUnit::Add(const std::shared_ptr<IServerObject>& metric) {
    if (unitType_ != 3) Fail(failures::NotSupported, "Only the metrics unit holds metrics");
    // Starting empty and filling through SetItemObject makes a null or non-metric object fail
    // before the list grows.
    auto place = std::make_shared<CTemplateUnitItem>(kTypeMetric, nullptr);
    place->SetItemObject(metric);
    places_.push_back(std::move(place));
}

int32_t CReportTemplateUnit::Count() {
    if (unitType_ != 3) Fail(failures::NotSupported, "Only the metrics unit holds metrics");
    return static_cast<int32_t>(places_.size());
}

std::shared_ptr<ITemplateUnitItem> CReportTemplateUnit::Item(int32_t position) {
    if (unitType_ != 3) Fail(failures::NotSupported, "Only the metrics unit holds metrics");
    // Positions count from 1: with three metrics, 3 reads places_[2], while 0 and 4 fail.
    if (position < 1 || position > Count()) Fail(failures::BadIndex, "The metrics unit has no metric " + std::to_string(position));
    return places_[static_cast<std::size_t>(position - 1)];
}

std::shared_ptr<CTemplateUnitItem> CReportTemplateUnit::Place(std::size_t position) const {
    return position < places_.size() ? places_[position] : nullptr;
}

CTemplateUnitItem& CReportTemplateUnit::OnePlace() {
    // The one-place calls in the header all pass through this check before reaching a place.
    if (unitType_ == 3 || places_.empty()) Fail(failures::NotSupported, "The metrics unit has a place per metric");
    return *places_.front();
}

}  // namespace rw::server
