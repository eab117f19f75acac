#pragma once

#include <memory>
#include <string>

#include "core/RWDoorway.h"
#include "reportwriting/IZEPRWSelectedFields.h"

namespace rw {

class CRWSelectedFields;

// The selected fields as the host sees them. The host keeps the set it was given alive, with the
// IDs it had, after the selection moved on to a new set.
class CRWSelectedFieldsFace : public IZEPRWSelectedFields, private RWDoorway<CRWSelectedFields, std::shared_ptr<CRWSelectedFields>> {
public:
    explicit CRWSelectedFieldsFace(std::shared_ptr<CRWSelectedFields> fields) : RWDoorway(std::move(fields)) {}

    void ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values, const std::string& caption) override;
    void ChangeProperty(int32_t propertyId, const Variant& value) override;
    bool ContainedInSingleSubsection(std::string& containerId) override;
    bool Contains(const std::string& id) override;
    int32_t Count() override;
    int32_t FieldTypes() override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    UnknownPtr Item(const Variant& index) override;

    using RWDoorway::Represented;

private:
    template <class Body>
    auto Call(Body&& body);

};

}  // namespace rw
