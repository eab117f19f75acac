#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/server/CAttributeForm.h"
#include "reportwriting/server/IAttributeForms.h"

namespace rw::server {

// An ordered collection of forms, keyed by the IDs of their objects (case-insensitive).
class CElementSource : public IElementSource {
public:
    int32_t Count() const override { return static_cast<int32_t>(forms_.size()); }
    std::shared_ptr<ISortCriterion> Item(const Variant& index) const override;

    // Fails with InvalidArgument when a form with the same object ID is there.
    void Add(std::shared_ptr<CAttributeForm> form);
    // Null when there is none.
    std::shared_ptr<CAttributeForm> Find(const std::string& objectId) const;
    const std::vector<std::shared_ptr<CAttributeForm>>& Forms() const { return forms_; }

private:
    std::vector<std::shared_ptr<CAttributeForm>> forms_;
    std::unordered_map<std::string, std::shared_ptr<CAttributeForm>> byId_;
};

}  // namespace rw::server
