#pragma once

#include <cstdint>
#include <memory>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsData.h"
#include "fields/IRWFields.h"

namespace rw {

// The maker of a lasting kind's object (the kind table's makeLasting): a new `Kind` bound to
// `row` of `table` through its Construct. The object binds to the table as the table's collection
// holds it, found through the registry; status 3 with `errorInfo` when that collection does not
// hold this table or Construct fails.
template <class Kind>
std::shared_ptr<IRWObject> MakeLastingField(const char* className, CRWDocument& document, CRWFieldsData& table,
                                            int32_t row, ErrorInfoPtr& errorInfo, RWStatus& status) {
    std::shared_ptr<IRWObject> made;
    status = Trapped(className, "Construct", errorInfo, [&] {
        const auto owner =
            QueryInterface<IRWFields>(RWRequire(document.Storage(), "registry")->GetObject(table.ContainerID()));
        const auto shared = owner ? owner->Data() : nullptr;
        if (shared.get() != &table) throw RWError::MissingObject("owner of the field's record table");
        auto field = std::make_shared<Kind>();
        RWStatus bound = RWStatus::Failed;
        field->Construct(document, shared, row, errorInfo, bound);
        made = field;
        return bound;
    });
    return status == RWStatus::Done ? made : nullptr;
}

}  // namespace rw
