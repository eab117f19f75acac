#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWObject.h"
#include "fields/RWFieldType.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWFieldsData;
class CRWStringConcatenator;
class XMLDOMElement;

// Makes the lasting object of a field bound to `row` of `table` and constructs it; status 3 with
// `errorInfo` when it cannot.
using LastingFieldMaker = std::shared_ptr<IRWObject> (*)(CRWDocument& document, CRWFieldsData& table,
                                                         int32_t row, ErrorInfoPtr& errorInfo,
                                                         RWStatus& status);

// Appends the kind's own children of the field's "eF" element (a panel's "eFs", a stack's "ePs",
// a selector's "eSTs"); status 3 with `errorInfo` on failure.
using KindXMLWriter = void (*)(IRWObject& field, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo,
                               RWStatus& status);
// Reads them back from the whole "eF" element in load `mode` under the masks.
using KindXMLReader = void (*)(IRWObject& field, int32_t mode, const XMLDOMElement& element, int32_t what,
                               int32_t except, ErrorInfoPtr& errorInfo, RWStatus& status);
// Adds `targetID` to the selector's targets without an undo record.
using SelectorTargetAdder = void (*)(IRWObject& selector, const std::string& targetID,
                                     ErrorInfoPtr& errorInfo, RWStatus& status);

// What the record table needs of one field kind. Panels, panel stacks and selectors live in the
// registry as objects and so need a maker; the other kinds are records the collection hands out
// handles on. A lasting kind writes and reads its own children of "eF"; a kind without them
// leaves those members empty.
struct RWFieldKindEntry {
    LastingFieldMaker makeLasting = nullptr;
    KindXMLWriter writeXML = nullptr;
    KindXMLReader readXML = nullptr;
    SelectorTargetAdder addTarget = nullptr;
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
