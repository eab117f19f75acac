#include "editing/RWLiveFieldContainer.h"

#include "core/CRWStorage.h"
#include "core/IRWObject.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"

namespace rw {

std::shared_ptr<IRWFieldContainer> RWLiveFieldContainer(CRWStorage& storage, const std::string& id) {
    // A key the registry does not hold is no container either, and no failure to report.
    const auto object = storage.IsRegistered(id) ? storage.GetObject(id) : nullptr;
    if (!object || !object->IsFieldContainer()) return nullptr;
    const auto field = QueryInterface<IRWField>(object);
    if (field && field->FieldType() != RWFieldType::Panel) return nullptr;
    return QueryInterface<IRWFieldContainer>(object);
}

}  // namespace rw
