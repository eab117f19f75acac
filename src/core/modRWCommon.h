#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/RWExactCast.h"
#include "fields/RWFieldKinds.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWError.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class CRWLayout;
class CRWSubsection;

// Raises the error that `errorInfo` describes to the caller as a ComError (number, source,
// description, help file, help context). Error 91 when `errorInfo` is null.
[[noreturn]] void RWRaiseError(const ErrorInfoPtr& errorInfo);

// ---- Numbers, measurement, colours and field types ----

// Compares two coordinates at the library's precision: their texts (NumberText) cut six places
// after the point, exponent kept. 0 when the cut texts agree, else 1 when a > b, else -1.
// A value without a text form (NaN, infinity) is reported and answers 0.
int32_t RWCompareDoubles(double a, double b);
// The same with `places` digits kept after the point; a negative count is reported, answers 0.
int32_t CompareDoubles(double a, double b, int32_t places);

// A value in the document's ruler unit (its properties' RulerMode) to inches and back: unchanged
// for inches (mode 0), divided or multiplied by 2.54 for centimetres (mode 1), 0 for any other
// mode. A document whose ruler unit cannot be read (null, no properties, or it raises) converts
// as inches.
double RWConvertToInches(const std::shared_ptr<CRWDocument>& document, double value);
double RWConvertFromInches(const std::shared_ptr<CRWDocument>& document, double value);

// The four border colours of a 3-D effect on `baseColor`: 1 raised (top and left highlighted,
// bottom and right shadowed), 2 sunken (the other way round). Effect 0, any other effect, and a
// failure (reported) leave the four out values as they were.
void RWGet3DBorders(int32_t baseColor, int32_t effect, int32_t& bottom, int32_t& left,
                    int32_t& right, int32_t& top);

// Ranks two subsections by their sections' level: page > report > group > detail header and
// footer > detail; among group sections an outer group level ranks above an inner one.
// 1 when A ranks above B, -1 below, 0 level. A failure is reported and answers what was decided
// before it, 0 when nothing was.
int32_t RWCompareSubsectionLevels(const std::shared_ptr<CRWSubsection>& a,
                                  const std::shared_ptr<CRWSubsection>& b);

// The auto-text macro a text field inserts for `code` 0-7 ("{&USER}", …); "{&}" for any other.
std::string RWGetAutoTextCode(int32_t code);

// The caption of an undo group acting on fields of one kind (or of mixed kinds, field type 0):
// the kind's name filled into the singular or plural template, or the name alone for panels,
// panel stacks and selectors. With `fromSelection`, the layout's selected fields decide single
// and field type. An unknown field type answers ""; a failure is reported and answers "".
std::string RWGenerateMacroCaption(const std::shared_ptr<CRWLayout>& layout,
                                   const std::string& singularTemplate,
                                   const std::string& pluralTemplate, bool fromSelection,
                                   bool single, int32_t fieldType);

// The field as the class of its kind when its FieldType (a code or an enumeration of the codes)
// is `fieldType`, else null. A null field raises 91: the casts leave errors to their caller.
template <class Kind, class Field>
std::shared_ptr<Kind> RWCastToFieldKind(const std::shared_ptr<Field>& field, int32_t fieldType) {
    if (!field) throw RWError::MissingObject("field");
    if (static_cast<int32_t>(field->FieldType()) != fieldType) return nullptr;
    // A field of a kind is almost always of exactly the kind's class: no search through its bases.
    return QueryInterfaceExactFirst<Kind>(field);
}

// The casts of each field kind, instantiated where the kind's class is known.
template <class Field>
std::shared_ptr<CRWFieldGridGraph> RWCastToFieldGridGraph(const std::shared_ptr<Field>& field) {
    return RWCastToFieldKind<CRWFieldGridGraph>(field, 1);
}
template <class Field>
std::shared_ptr<CRWFieldHTML> RWCastToFieldHTML(const std::shared_ptr<Field>& field) {
    return RWCastToFieldKind<CRWFieldHTML>(field, 2);
}
template <class Field>
std::shared_ptr<CRWFieldImage> RWCastToFieldImage(const std::shared_ptr<Field>& field) {
    return RWCastToFieldKind<CRWFieldImage>(field, 3);
}
template <class Field>
std::shared_ptr<CRWFieldLine> RWCastToFieldLine(const std::shared_ptr<Field>& field) {
    return RWCastToFieldKind<CRWFieldLine>(field, 4);
}
template <class Field>
std::shared_ptr<CRWFieldPanel> RWCastToFieldPanel(const std::shared_ptr<Field>& field) {
    return RWCastToFieldKind<CRWFieldPanel>(field, 5);
}
template <class Field>
std::shared_ptr<CRWFieldPanelStack> RWCastToFieldPanelStack(const std::shared_ptr<Field>& field) {
    return RWCastToFieldKind<CRWFieldPanelStack>(field, 6);
}
template <class Field>
std::shared_ptr<IRWFieldSelector> RWCastToFieldSelector(const std::shared_ptr<Field>& field) {
    return RWCastToFieldKind<IRWFieldSelector>(field, 7);
}
template <class Field>
std::shared_ptr<CRWFieldShape> RWCastToFieldShape(const std::shared_ptr<Field>& field) {
    return RWCastToFieldKind<CRWFieldShape>(field, 8);
}
template <class Field>
std::shared_ptr<CRWFieldText> RWCastToFieldText(const std::shared_ptr<Field>& field) {
    return RWCastToFieldKind<CRWFieldText>(field, 9);
}

// The server's control type of a field type: image, line, selector, shape and text have one.
// Any other field type answers Failed with the error information (reported, not raised) and
// leaves `serverControlType` as it was.
RWStatus RWGetCOMFieldTypeFromGUIFieldType(int32_t fieldType, int32_t& serverControlType,
                                           ErrorInfoPtr& errorInfo);
// The field type of a server control type: shape, image or line, and text for anything else.
// Not the inverse of RWGetCOMFieldTypeFromGUIFieldType.
int32_t RWGetGUIFieldTypeFromCOMFieldType(int32_t serverControlType);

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

// For a temporary: the pointer is handed back by value, so no reference outlives it.
template <class T>
std::shared_ptr<T> RWRequire(std::shared_ptr<T>&& object, const char* what) {
    if (!object) throw RWError::MissingObject(what);
    return std::move(object);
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
// The same for a node of a definition that no document holds.
std::shared_ptr<IFormatObject> RWGetNodeFormat(const std::shared_ptr<IDocumentDefinition>& definition,
                                               const std::shared_ptr<IDefinitionTreeNode>& node);
// A new format object (type 23) made by the definition's format factory, attached to nothing.
// Traps nothing: a failure reaches the caller.
std::shared_ptr<IFormatObject> RWNewFormatObject(const IRWServerDocument& document);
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

// Whether the node (tree 1) keeps a group-by section (section type 15) among its children (the
// node of a field a control acts on), or lies inside a chain of them (a control node), one of
// which matches: kind 1 with an object, a first unit of that object; kind 1 without one,
// no units; kind 2, a first unit of unit type 2. The matching section comes back in `node`. A
// failure (an unknown key included) is reported and answers false.
bool RWDoesControlGroupByNodeExist(const IRWServerDocument& document,
                                   const std::string& controlNodeKey, int32_t kind,
                                   const std::shared_ptr<IServerObject>& object,
                                   std::shared_ptr<IControlContainerNode>& node);

// Whether the object still exists on the server (its name can be read). Never reports.
bool RWIsObjectValid(const std::shared_ptr<IServerObject>& object);

}  // namespace rw
