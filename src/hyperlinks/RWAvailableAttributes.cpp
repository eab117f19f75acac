/*
 * Builds the attribute list by walking the document's datasets and, within each, the units of its
 * report, handing the attribute units to Offer. The entries lie in one vector in the order met,
 * and a map from folded ID to vector position serves both the duplicate check and Find. Collect
 * empties both first, so one object can be filled again.
 */
#include "hyperlinks/RWAvailableAttributes.h"

#include <memory>

#include "core/CRWDocument.h"
#include "core/modCommonFunctions.h"
#include "core/modRWCommon.h"
#include "data/CRWDataset.h"
#include "data/CRWDatasets.h"
#include "platform/com/modTextRules.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/server/IServerObject.h"
#include "reportwriting/server/ServerConstants.h"
#include "reportwriting/server/IServerSession.h"

namespace rw {

RWStatus RWAvailableAttributes::Collect(CRWDocument& document, ErrorInfoPtr& errorInfo) {
    Clear();
    std::shared_ptr<IZEPIterator> datasets;
    RWStatus status = RWStatus::Failed;
    RWRequire(document.Datasets(), "datasets")->GetIterator(datasets, errorInfo, status);
    if (status == RWStatus::Failed) return status;
    const auto session = document.VKBSession();
    while (RWRequire(datasets, "datasets")->MoveNext()) {
        const auto dataset = RWRequire(QueryInterface<CRWDataset>(datasets->Current()), "dataset");
        std::shared_ptr<IServerObjectList> units;
        if (GetDatasetUnits(session, dataset->Object(), units, errorInfo) == RWStatus::Failed) return RWStatus::Failed;
        const int32_t count = units->Count();
        // Unit positions count from 1, so the loop runs up to and including the count.
        for (int32_t position = 1; position <= count; ++position) {
            const auto unit = RWRequire(units->Item(Variant(position)), "dataset unit");
            if (unit->Type() != server::kTypeAttribute) continue;
            Offer(unit->ID(), dataset->GetAlias(unit), [&] { return unit->Name(); });
        }
    }
    return RWStatus::Done;
}

// Both go together: a position left in the map would point past the emptied vector and stop Offer
// from adding that ID again.
void RWAvailableAttributes::Clear() {
    items_.clear();
    positions_.clear();
}

const CRWHyperlinkAttribute* RWAvailableAttributes::Find(std::string_view id) const {
    const auto found = positions_.find(Folded(id));
    // The pointer leads into the vector, so it holds only until the next Offer or Clear.
    return found == positions_.end() ? nullptr : &items_[found->second];
}

std::string RWAvailableAttributes::Folded(std::string_view id) { return FoldAscii(id); }

}  // namespace rw
