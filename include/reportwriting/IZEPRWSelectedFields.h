#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPRWPropValues.h"
#include "reportwriting/Variant.h"

namespace rw {

// The fields selected in one layout, as the host sees them. Members raise a ComError when they
// fail, also once the document is gone.
class IZEPRWSelectedFields : public virtual IUnknown {
public:
    // Only a list made by the library's factory is accepted.
    virtual void ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values, const std::string& caption) = 0;
    virtual void ChangeProperty(int32_t propertyId, const Variant& value) = 0;
    // Whether all selected fields lie in one container (subsection or panel); when so in field
    // mode, `containerId` takes its ID.
    virtual bool ContainedInSingleSubsection(std::string& containerId) = 0;
    virtual bool Contains(const std::string& id) = 0;
    virtual int32_t Count() = 0;
    // The kind every selected field shares; 0 when none are selected or kinds differ.
    virtual int32_t FieldTypes() = 0;
    // A walk over the selected fields in the order they were selected. A field of a kind kept as a
    // record comes as the walk's one object for its kind, which describes the next selected field
    // of that kind once Current hands it out (IZEPIterator): keep the ID, not the object.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    // A numeric index: the field at that 1-based position of the set (raises outside 1..Count).
    // Any other: the field of that ID from the document, selected or not; null for no field.
    // The field comes as the object the host queries for its field interface.
    virtual UnknownPtr Item(const Variant& index) = 0;
};

}  // namespace rw
