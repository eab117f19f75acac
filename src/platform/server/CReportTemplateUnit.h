#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IServerObject.h"

namespace rw::server {

// One place of a template unit: its object, the prompt that may stand in for it, its alias.
class CTemplateUnitItem : public ITemplateUnitItem {
public:
    CTemplateUnitItem(int32_t objectType, std::shared_ptr<IServerObject> object)
        : objectType_(objectType), object_(std::move(object)) {}

    std::shared_ptr<IServerObject> ItemObject() override { return object_; }
    void SetItemObject(const std::shared_ptr<IServerObject>& object) override;
    UnknownPtr Prompt() override { return prompt_; }
    void SetPrompt(UnknownPtr prompt) { prompt_ = std::move(prompt); }
    std::string Alias() override { return alias_; }
    void SetAlias(const std::string& alias) override { alias_ = alias; }

private:
    int32_t objectType_;  // the server object type the place takes; 0 takes any
    std::shared_ptr<IServerObject> object_;
    UnknownPtr prompt_;
    std::string alias_;
};

// One unit of a template: an attribute (1), dimension (2), metrics (3), custom group (4) or
// consolidation (5) unit. It is its own details, so it answers the face of every kind; only the
// face of its own kind gives anything. A unit of kind other than 3 is one place (ITemplateUnitItem);
// the metrics unit holds a place per metric (ITemplateUnitBase).
class CReportTemplateUnit : public ITemplateUnitEntry,
                            public ITemplateAttributeUnit,
                            public ITemplateDimensionUnit,
                            public ITemplateCustomGroupUnit,
                            public ITemplateConsolidationUnit,
                            public ITemplateMetricsUnit,
                            public ITemplateUnitBase,
                            public ITemplateUnitItem,
                            public IDimension,
                            public ICustomGroup,
                            public IConsolidation,
                            public std::enable_shared_from_this<CReportTemplateUnit> {
public:
    // A unit of the kind showing the objects: one for kinds 1, 2, 4 and 5 (none leaves the place
    // empty), the metrics of kind 3.
    CReportTemplateUnit(int32_t unitType, const std::vector<std::shared_ptr<IServerObject>>& objects);

    int32_t UnitType() const override { return unitType_; }
    UnknownPtr Details() override { return shared_from_this(); }
    std::shared_ptr<IAttribute> Attribute() override;
    std::shared_ptr<IDimension> Dimension() override;
    std::shared_ptr<ICustomGroup> CustomGroup() override;
    std::shared_ptr<IConsolidation> Consolidation() override;
    std::vector<std::shared_ptr<IServerObject>> TemplateMetrics() override;
    // The object of a one-place unit; null for the metrics unit.
    std::shared_ptr<IServerObject> Info() override;

    // The metrics of kind 3; the other kinds fail with NotSupported.
    void Add(const std::shared_ptr<IServerObject>& metric) override;
    int32_t Count() override;
    std::shared_ptr<ITemplateUnitItem> Item(int32_t position) override;

    // The one place of kinds 1, 2, 4 and 5; the metrics unit fails with NotSupported.
    std::shared_ptr<IServerObject> ItemObject() override { return OnePlace().ItemObject(); }
    void SetItemObject(const std::shared_ptr<IServerObject>& object) override { OnePlace().SetItemObject(object); }
    UnknownPtr Prompt() override { return OnePlace().Prompt(); }
    std::string Alias() override { return OnePlace().Alias(); }
    void SetAlias(const std::string& alias) override { OnePlace().SetAlias(alias); }

    // The place at a 0-based position (tests set prompts through it); null past the end.
    std::shared_ptr<CTemplateUnitItem> Place(std::size_t position) const;

private:
    CTemplateUnitItem& OnePlace();
    std::shared_ptr<IServerObject> ObjectOf(int32_t kind) const;

    int32_t unitType_;
    std::vector<std::shared_ptr<CTemplateUnitItem>> places_;
};

}  // namespace rw::server
