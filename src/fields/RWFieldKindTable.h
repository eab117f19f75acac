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
class CRWFieldKind;
class CRWFieldsData;
class CRWStringConcatenator;
class XMLDOMElement;
class IDefinitionNode;
class ISelectorDefinition;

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

// Reads a lasting field from the definition: a panel or panel stack from its section node, a
// selector from its control. Status 3 with `errorInfo` on failure.
using KindDefinitionLoader = void (*)(IRWObject& field, const std::shared_ptr<IDefinitionNode>& node,
                                      const std::shared_ptr<ISelectorDefinition>& control,
                                      ErrorInfoPtr& errorInfo, RWStatus& status);
// Writes a lasting field back to the definition and the document instance.
using KindDefinitionSaver = void (*)(IRWObject& field, ErrorInfoPtr& errorInfo, RWStatus& status);

// Makes a new, unbound object of a kind kept as a record (grid/graph, HTML, image, line, shape,
// text); the caller binds it to a row with its Initialize.
using FieldHandleMaker = std::shared_ptr<CRWFieldKind> (*)();

// What the record table needs of one field kind. Panels, panel stacks and selectors live in the
// registry as objects and so need a maker; the other kinds are records the collection hands out
// handles on. A lasting kind writes and reads its own children of "eF"; a kind without them
// leaves those members empty. A kind kept as a record makes its handles; until its class is built
// its entry has no handle maker.
struct RWFieldKindEntry {
    LastingFieldMaker makeLasting = nullptr;
    KindXMLWriter writeXML = nullptr;
    KindXMLReader readXML = nullptr;
    SelectorTargetAdder addTarget = nullptr;
    FieldHandleMaker makeHandle = nullptr;
    // A lasting kind without a loader is passed over by the definition load (its node stays as it
    // is in the definition); one without a saver is not written by the save.
    KindDefinitionLoader loadDefinition = nullptr;
    KindDefinitionSaver saveDefinition = nullptr;
};

// True for the kinds kept in the registry as objects: panel, panel stack, selector.
constexpr bool IsLastingFieldKind(RWFieldType type) {
    return type == RWFieldType::Panel || type == RWFieldType::PanelStack ||
           type == RWFieldType::Selector;
}

// A new handle of the row's kind bound to `row` of `table`. Raises 5 for a kind without a handle
// maker (a lasting kind, or one not built yet) and what the binding raises; status-free so that
// callers choose their own trap.
std::shared_ptr<CRWFieldKind> MakeFieldHandle(CRWDocument& document, const std::shared_ptr<CRWFieldsData>& table,
                                              int32_t row);

// The entry of a kind; an empty entry for a code outside 1-9 or a kind not yet filled in.
RWFieldKindEntry FieldKindEntry(RWFieldType type);
// Fills in the entry of a kind (each kind at start-up; tests put stand-ins in and back) and
// answers the entry it replaced. A code outside 1-9 is ignored and answers an empty entry.
RWFieldKindEntry SetFieldKindEntry(RWFieldType type, RWFieldKindEntry entry);

}  // namespace rw
