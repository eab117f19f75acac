#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/server/CServerObject.h"
#include "platform/server/CTemplateUnit.h"
#include "platform/server/CThresholdSetList.h"
#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IFilterExpression.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/ServerConstants.h"

namespace rw::server {

// A derived metric a template shows, under the name it was added with.
struct TemplateMetric {
    std::shared_ptr<IServerObject> object;
    std::string name;
};

// Everything a manipulation can change in a template, kept as one value so that a change can
// be taken back by putting the old value back.
struct TemplateState {
    int32_t origin = kTemplateOwn;
    std::shared_ptr<IServerObject> dataSource;
    int32_t displayMode = 1;
    int32_t populateMode = 0;
    std::shared_ptr<IServerObject> viewFilter;
    std::vector<TemplateMetric> metrics;
    // What a population from a dataset gave the template: the objects of the report's working set
    // that make template units, in working-set order.
    std::vector<std::shared_ptr<IServerObject>> units;
};

// The template of a grid/graph (type 2): its origin, data source, display mode, view filter and
// derived metrics, and the units its axes hold. Units are built by direct calls on the axes, not
// by manipulations, so they are kept apart from the state a manipulation takes back.
class CTemplate : public CServerObject,
                 public IReportTemplate,
                 public ITemplateAxes,
                 public IThresholdEntries,
                 public ITemplate,
                 public std::enable_shared_from_this<CTemplate> {
public:
    CTemplate(std::weak_ptr<CServer> server, std::string id);

    const TemplateState& State() const { return state_; }
    void SetState(TemplateState state) { state_ = std::move(state); }
    // Whether a template node of a definition holds it as its own: a node asked for with a held
    // template gets a copy of it.
    bool HeldByNode() const { return heldByNode_; }
    void SetHeldByNode(bool held) { heldByNode_ = held; }

    // The units a population from a dataset gave the template, then those of the unit axis in
    // order, then those of the metrics axis.
    std::vector<std::shared_ptr<ITemplateUnitEntry>> Units() override;
    std::shared_ptr<ITemplateAxis> UnitAxis() override;
    std::shared_ptr<ITemplateAxis> MetricsAxis() override;
    // Appends an empty unit of the kind to one axis; fails with InvalidArgument for a kind the
    // axis does not hold, and with ObjectNotFound once the template was deleted.
    std::shared_ptr<ITemplateUnitEntry> AddUnitTo(bool metricsAxis, int32_t kind);

    // The filter the state holds; fails with ObjectNotFound once the template was deleted.
    std::shared_ptr<IFilterExpression> ViewFilter() override;

    std::vector<std::shared_ptr<IThresholdSetOwner>> ThresholdEntries() override;
    // Appends an entry without threshold sets; fails with ObjectNotFound once the template was
    // deleted.
    std::shared_ptr<CThresholdEntry> AddThresholdEntry();

private:
    TemplateState state_;
    bool heldByNode_ = false;
    std::vector<std::shared_ptr<ITemplateUnitEntry>> unitAxis_;
    std::vector<std::shared_ptr<ITemplateUnitEntry>> metricsAxis_;
    std::vector<std::shared_ptr<IThresholdSetOwner>> thresholdEntries_;
};

}  // namespace rw::server
