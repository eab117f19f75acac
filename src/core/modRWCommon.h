#pragma once

#include "reportwriting/ErrorInfo.h"

namespace rw {

// Raises the error that `errorInfo` describes to the caller as a ComError (number, source,
// description, help file, help context). Error 91 when `errorInfo` is null.
[[noreturn]] void RWRaiseError(const ErrorInfoPtr& errorInfo);

}  // namespace rw

// ---------------------------------------------------------------------------------------------
// Server object and node lookups: how the model finds things in the server's object model.
// ---------------------------------------------------------------------------------------------

#include <cstdint>
#include <memory>
#include <string>

#include "core/IRWServerDocument.h"
#include "core/RWFormCollection.h"
#include "reportwriting/RWError.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/server/IAttributeForms.h"
#include "reportwriting/server/IDefinitionNode.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// The object, or error 91 naming `what` when there is none: a missing server object is a
// run-time error, never a crash.
template <class T>
const std::shared_ptr<T>& RWRequire(const std::shared_ptr<T>& object, const char* what) {
    if (!object) throw RWError::MissingObject(what);
    return object;
}

// The node of the key, looked for in the given tree first and then in the others in the order
// 1, 2, 3. A key no tree holds answers status 1 with a null node; any server failure other than
// "not found" answers status 3 with a null node. Never reports; `errorInfo` is left untouched.
RWStatus RWFindVKBNode(const IRWServerDocument& document, int32_t treeType,
                       const std::string& nodeKey, std::shared_ptr<IDefinitionNode>& node,
                       ErrorInfoPtr& errorInfo);

// The first tree (1, 2, 3) that holds the key, with status 1. A key no tree holds answers status
// 1 and leaves `treeType` as the caller set it; any other server failure answers status 3 and
// leaves it too. Never reports; `errorInfo` is left untouched.
RWStatus RWGetCOMTreeTypeFromNodeKey(const IRWServerDocument& document, const std::string& nodeKey,
                                     int32_t& treeType, ErrorInfoPtr& errorInfo);

// The node's format object, made (type 23, by the definition's format factory) and attached when
// the node has none. Traps nothing: a failure reaches the caller.
std::shared_ptr<IFormatObject> RWGetNodeFormat(const IRWServerDocument& document,
                                               const std::shared_ptr<IDefinitionTreeNode>& node);
// The same for the numbered format objects (1 own format, 2 title format) of a node.
std::shared_ptr<IFormatObject> RWGetNodeFormatByIndex(const IRWServerDocument& document,
                                                      const std::shared_ptr<IControlContainerNode>& node,
                                                      int32_t index);

// The object of that ID and type. A failure is reported and answers status 3 with `errorInfo`.
RWStatus RWFindVKBObjectInSource(const std::shared_ptr<IObjectSource>& source,
                                 const std::string& objectID, int32_t objectType,
                                 std::shared_ptr<IServerObject>& object, ErrorInfoPtr& errorInfo);

// The server object behind a template unit of type 1, 2, 4 or 5; any other type leaves `object`
// as it was (status 1). A failure is reported and answers status 3 with `errorInfo`.
RWStatus RWGetObjectFromTemplateUnit(const std::shared_ptr<ITemplateUnitEntry>& unit,
                                     std::shared_ptr<IServerObject>& object, ErrorInfoPtr& errorInfo);

// The forms of the attribute that the data source's working set uses (or that are ID forms),
// taken from a report instance of `dataSource` (the layout's default dataset's object). False
// when that fails; the failure is reported.
bool RWGetAttributeForms(const IRWServerDocument& document,
                         const std::shared_ptr<IServerObject>& dataSource,
                         const std::shared_ptr<IAttribute>& attribute, RWFormCollection& forms,
                         ErrorInfoPtr& errorInfo);

// Refills `forms` with the attribute's forms (its own, then its outside forms) that the working
// set uses or that are ID forms, keyed by their objects' IDs. A failure (a key met twice
// included) is reported and answers status 3; the forms added so far stay.
RWStatus RWGetReportObjectForms(const std::shared_ptr<IAttributeForms>& workingSetForms,
                                const std::shared_ptr<IAttribute>& attribute,
                                RWFormCollection& forms, ErrorInfoPtr& errorInfo);

// True for a form built on base form 0, or a compound form whose sub-forms with base forms are
// numbered 0, 1, 2, … in order. A failure is reported and answers false.
bool IsFormID(const std::shared_ptr<ISortCriterion>& form);

// True when the collection holds a form under the ID of the form's object; any failure answers
// false without a report.
bool IsFormInCollection(const std::shared_ptr<IElementSource>& forms,
                        const std::shared_ptr<ISortCriterion>& form);

// Whether the control node (tree 1) lies inside a chain of group-by sections (section type 15)
// one of which matches: kind 1 with an object, a first unit of that object; kind 1 without one,
// no units; kind 2, a first unit of unit type 2. The matching section comes back in `node`. A
// failure (an unknown key included) is reported and answers false.
bool RWDoesControlGroupByNodeExist(const IRWServerDocument& document,
                                   const std::string& controlNodeKey, int32_t kind,
                                   const std::shared_ptr<IServerObject>& object,
                                   std::shared_ptr<IControlContainerNode>& node);

// Whether the object still exists on the server (its name can be read). Never reports.
bool RWIsObjectValid(const std::shared_ptr<IServerObject>& object);

}  // namespace rw
