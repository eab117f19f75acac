/*
 * Forwards what the host asks of a level's units to the model objects behind the faces. Every
 * member runs a lambda through Call, which hands it the model object, so no unit data is kept
 * here. A unit goes back as its own face, and a failed search becomes a raised error.
 */
#include "layout/CRWGroupUnitsFace.h"

#include "core/RWHostIterator.h"
#include "core/modRWCommon.h"
#include "data/CRWSort.h"
#include "layout/CRWGroupUnit.h"
#include "layout/CRWGroupUnits.h"

namespace rw {

int32_t CRWGroupUnitsFace::Count() {
    return Call([](CRWGroupUnits& units) { return units.Count(); });
}

bool CRWGroupUnitsFace::Exists(const std::shared_ptr<IServerObject>& object) {
    return Call([&](CRWGroupUnits& units) {
        bool found = false;
        ErrorInfoPtr errorInfo;
        // Starts as failed, so a search that sets no status raises.
        RWStatus status = RWStatus::Failed;
        units.Exists(object, found, errorInfo, status);
        if (status == RWStatus::Failed) RWRaiseError(errorInfo);
        return found;
    });
}

std::shared_ptr<IZEPIterator> CRWGroupUnitsFace::GetIterator() {
    return Call([](CRWGroupUnits& units) { return RWHostWalk(units.GetIterator()); });
}

std::shared_ptr<IZEPRWGroupUnit> CRWGroupUnitsFace::Item(const std::string& id) {
    return Call([&](CRWGroupUnits& units) -> std::shared_ptr<IZEPRWGroupUnit> {
        const auto unit = units.ItemByID(id);
        return unit ? unit->Face() : nullptr;
    });
}

std::shared_ptr<IZEPRWSort> CRWGroupUnitFace::Sort() {
    return Call([](CRWGroupUnit& unit) -> std::shared_ptr<IZEPRWSort> { return unit.Sort(); });
}

}  // namespace rw
