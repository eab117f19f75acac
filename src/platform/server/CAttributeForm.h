#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/server/CServerObject.h"
#include "reportwriting/server/IAttributeForms.h"

namespace rw::server {

// One form of an attribute. A simple form is its own base form; a compound form is made of
// sub-forms and has no base form.
class CAttributeForm : public ISortCriterion,
                       public IBaseForm,
                       public std::enable_shared_from_this<CAttributeForm> {
public:
    CAttributeForm(std::shared_ptr<CServerObject> object, std::optional<int32_t> baseFormNumber,
                   std::vector<std::shared_ptr<CAttributeForm>> subForms = {});

    std::shared_ptr<IServerObject> Object() const override { return object_; }
    std::shared_ptr<IBaseForm> BaseForm() const override;
    std::vector<std::shared_ptr<ISortCriterion>> SubForms() const override;
    int32_t Number() const override { return baseFormNumber_.value_or(0); }

    const std::shared_ptr<CServerObject>& FormObject() const { return object_; }
    std::optional<int32_t> BaseFormNumber() const { return baseFormNumber_; }
    const std::vector<std::shared_ptr<CAttributeForm>>& Parts() const { return subForms_; }

private:
    std::shared_ptr<CServerObject> object_;
    std::optional<int32_t> baseFormNumber_;
    std::vector<std::shared_ptr<CAttributeForm>> subForms_;
};

}  // namespace rw::server
