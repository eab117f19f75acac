#pragma once

#include <cstdint>
#include <memory>

#include "core/IRWObject.h"
#include "fields/RWFieldType.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWFieldsData;

// Makes the lasting object of a field bound to `row` of `table` and constructs it; status 3 with
// `errorInfo` when it cannot.
using LastingFieldMaker = std::shared_ptr<IRWObject> (*)(CRWDocument& document, CRWFieldsData& table,
                                                         int32_t row, ErrorInfoPtr& errorInfo,
                                                         RWStatus& status);

// What the record table needs of one field kind. Panels, panel stacks and selectors live in the
// registry as objects and so need a maker; the other kinds are records the collection hands out
// handles on.
struct RWFieldKindEntry {
    LastingFieldMaker makeLasting = nullptr;
};

// True for the kinds kept in the registry as objects: panel, panel stack, selector.
constexpr bool IsLastingFieldKind(RWFieldType type) {
    return type == RWFieldType::Panel || type == RWFieldType::PanelStack ||
           type == RWFieldType::Selector;
}

// The entry of a kind; an empty entry for a code outside 1-9 or a kind not yet filled in.
RWFieldKindEntry FieldKindEntry(RWFieldType type);
// Fills in the entry of a kind (each kind at start-up; tests put stand-ins in and back) and
// answers the entry it replaced. A code outside 1-9 is ignored and answers an empty entry.
RWFieldKindEntry SetFieldKindEntry(RWFieldType type, RWFieldKindEntry entry);

}  // namespace rw
