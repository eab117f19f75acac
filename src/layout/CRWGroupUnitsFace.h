#pragma once

#include <memory>
#include <string>

#include "core/RWModelFace.h"
#include "reportwriting/IZEPRWGroup.h"

namespace rw {

class CRWGroupUnit;
class CRWGroupUnits;

// The units of a level as the host sees them; each member forwards to the collection's own.
class CRWGroupUnitsFace : public IZEPRWGroupUnits, public RWModelFace<CRWGroupUnits> {
public:
    using RWModelFace::RWModelFace;
    int32_t Count() override;
    // A failed search raises the error information as a ComError.
    bool Exists(const std::shared_ptr<IServerObject>& object) override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    std::shared_ptr<IZEPRWGroupUnit> Item(const std::string& id) override;
};

// One unit as the host sees it.
class CRWGroupUnitFace : public IZEPRWGroupUnit, public RWModelFace<CRWGroupUnit> {
public:
    using RWModelFace::RWModelFace;
    std::shared_ptr<IZEPRWSort> Sort() override;
};

}  // namespace rw
