/*
 * Lets one object serve as a sort criterion and, when it has a base form number, as its own base
 * form too.
 */
#include "platform/server/CAttributeForm.h"

namespace rw::server {

CAttributeForm::CAttributeForm(std::shared_ptr<CServerObject> object,
                               std::optional<int32_t> baseFormNumber,
                               std::vector<std::shared_ptr<CAttributeForm>> subForms)
    : object_(std::move(object)),
      baseFormNumber_(baseFormNumber),
      subForms_(std::move(subForms)) {}

std::shared_ptr<IBaseForm> CAttributeForm::BaseForm() const {
    if (!baseFormNumber_) return nullptr;
    // A const method gets a pointer to const here, hence the cast. The form must already be owned
    // by a shared_ptr.
    return std::const_pointer_cast<CAttributeForm>(shared_from_this());
}

std::vector<std::shared_ptr<ISortCriterion>> CAttributeForm::SubForms() const {
    return {subForms_.begin(), subForms_.end()};
}

}  // namespace rw::server
