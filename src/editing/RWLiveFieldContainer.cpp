#include "editing/RWLiveFieldContainer.h"

#include "core/CRWStorage.h"
#include "core/IRWObject.h"
#include "core/modRWErrorTrap.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldContainer.h"

namespace rw {

std::shared_ptr<IRWFieldContainer> RWLiveFieldContainer(CRWStorage& storage, const std::string& id) {
    // The registry raises for a key it does not hold: that is no container either.
    const auto object = TrapSilently(std::shared_ptr<IRWObject>(), [&] { return storage.GetObject(id); });
    if (!object || !object->IsFieldContainer()) return nullptr;
    const auto field = QueryInterface<IRWField>(object);
    if (field && field->FieldType() != RWFieldType::Panel) return nullptr;
    return QueryInterface<IRWFieldContainer>(object);
}

}  // namespace rw
