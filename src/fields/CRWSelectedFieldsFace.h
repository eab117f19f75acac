#pragma once

#include <memory>
#include <string>

#include "reportwriting/IZEPRWSelectedFields.h"

namespace rw {

class CRWSelectedFields;

// The selected fields as the host sees them. The host keeps the set it was given alive, with the
// IDs it had, after the selection moved on to a new set.
class CRWSelectedFieldsFace : public IZEPRWSelectedFields {
public:
    explicit CRWSelectedFieldsFace(std::shared_ptr<CRWSelectedFields> fields) : fields_(std::move(fields)) {}

    void ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values, const std::string& caption) override;
    void ChangeProperty(int32_t propertyId, const Variant& value) override;
    bool ContainedInSingleSubsection(std::string& containerId) override;
    bool Contains(const std::string& id) override;
    int32_t Count() override;
    int32_t FieldTypes() override;
    std::shared_ptr<IZEPIterator> GetIterator() override;
    UnknownPtr Item(const Variant& index) override;

    const std::shared_ptr<CRWSelectedFields>& Represented() const { return fields_; }

private:
    template <class Body>
    auto Call(Body&& body);

    std::shared_ptr<CRWSelectedFields> fields_;
};

}  // namespace rw
