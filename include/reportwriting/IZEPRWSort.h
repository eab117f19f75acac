#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWCriteria.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// One sort key: the server object rows are ordered by, its criterion, the direction and, for a
// custom group, where its parent elements go. Its setters never fail.
class IZEPRWSort : public virtual IUnknown {
public:
    virtual bool Ascending() = 0;
    virtual void SetAscending(bool ascending) = 0;
    // A new list of the criteria the object offers; null, the failure reported, when they cannot
    // be read.
    virtual std::shared_ptr<IZEPRWCriteria> Criteria() = 0;
    // Empty (the object's default order), a whole number 1-3 (a custom group's variant) or an
    // attribute form.
    virtual Variant Criterion() = 0;
    // Stored as given; a form replacing Empty makes the sort ascending.
    virtual void SetCriterion(const Variant& criterion) = 0;
    virtual std::shared_ptr<IServerObject> VKBObject() = 0;
    // Stores the object and validates the sort against its layout's default dataset.
    virtual void SetVKBObject(const std::shared_ptr<IServerObject>& object) = 0;
    // Whether the last validation found the object in the default dataset.
    virtual bool IsValid() = 0;
    virtual int32_t ParentPosition() = 0;
    // A value outside 1-3 is ignored.
    virtual void SetParentPosition(int32_t position) = 0;
};

}  // namespace rw
