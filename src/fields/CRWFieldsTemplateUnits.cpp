// The field collection's work on the units of a grid/graph's template.
#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "fields/CRWFields.h"
#include "reportwriting/server/IAttributeForms.h"

namespace rw {

namespace {

void CopyAlias(ITemplateUnitItem& item, CRWDataset& dataset) {
    item.SetAlias(dataset.GetAlias(item.ItemObject()));
}

}  // namespace

// Gives the items of a template the aliases their dataset keeps for them. The dataset is the
// document's entry under the data source's ID, and a missing object on the way ends the work as a
// failure, with the aliases set before it left in place.
RWStatus CRWFields::CopyAliases(const std::shared_ptr<IServerObject>& templateObject,
                                const std::shared_ptr<IServerObject>& dataSource, ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced("CRWFields", "CopyAliases", errorInfo, status, [&] {
        const auto datasets = RWRequire(Document().Datasets(), "datasets");
        const auto dataset = RWRequire(datasets->Item(RWRequire(dataSource, "data source")->ID()), "dataset");
        const auto units = RWRequire(QueryInterface<IReportTemplate>(templateObject), "template");
        for (const auto& unit : units->Units()) {
            const int32_t kind = RWRequire(unit, "template unit")->UnitType();
            // A unit of kind 3 holds several items, counted from 1, and each gets its own alias.
            // Kinds 1, 4 and 5 are a single item themselves; other kinds are passed over.
            if (kind == 3) {
                const auto metrics = RWRequire(QueryInterface<ITemplateUnitBase>(unit->Details()), "metrics unit");
                for (int32_t position = 1; position <= metrics->Count(); ++position)
                    CopyAlias(*RWRequire(metrics->Item(position), "metric of the unit"), *dataset);
            } else if (kind == 1 || kind == 4 || kind == 5) {
                CopyAlias(*RWRequire(QueryInterface<ITemplateUnitItem>(unit->Details()), "template unit"), *dataset);
            }
        }
        return RWStatus::Done;
    });
    return status;
}

}  // namespace rw
