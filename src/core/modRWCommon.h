#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/seams/IRWCaptionSeams.h"
#include "core/seams/IRWLevelSeams.h"
#include "core/seams/IRWRulerSeam.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWError.h"
#include "reportwriting/RWStatus.h"

namespace rw {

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

// A value in the document's ruler unit to inches and back: unchanged for inches (mode 0), divided
// or multiplied by 2.54 for centimetres (mode 1), 0 for any other mode. A document whose ruler
// unit cannot be read (null, or it raises) converts as inches.
double RWConvertToInches(const std::shared_ptr<IRWRulerSeam>& document, double value);
double RWConvertFromInches(const std::shared_ptr<IRWRulerSeam>& document, double value);

// The four border colours of a 3-D effect on `baseColor`: 1 raised (top and left highlighted,
// bottom and right shadowed), 2 sunken (the other way round). Effect 0, any other effect, and a
// failure (reported) leave the four out values as they were.
void RWGet3DBorders(int32_t baseColor, int32_t effect, int32_t& bottom, int32_t& left,
                    int32_t& right, int32_t& top);

// Ranks two subsections by their sections' level: page > report > group > detail header and
// footer > detail; among group sections an outer group level ranks above an inner one.
// 1 when A ranks above B, -1 below, 0 level. A failure is reported and answers what was decided
// before it, 0 when nothing was.
int32_t RWCompareSubsectionLevels(const std::shared_ptr<IRWLevelSubsectionSeam>& a,
                                  const std::shared_ptr<IRWLevelSubsectionSeam>& b);

// The auto-text macro a text field inserts for `code` 0-7 ("{&USER}", …); "{&}" for any other.
std::string RWGetAutoTextCode(int32_t code);

// The caption of an undo group acting on fields of one kind (or of mixed kinds, field type 0):
// the kind's name filled into the singular or plural template, or the name alone for panels,
// panel stacks and selectors. With `fromSelection`, the layout's selected fields decide single
// and field type. An unknown field type answers ""; a failure is reported and answers "".
std::string RWGenerateMacroCaption(const std::shared_ptr<IRWCaptionLayoutSeam>& layout,
                                   const std::string& singularTemplate,
                                   const std::string& pluralTemplate, bool fromSelection,
                                   bool single, int32_t fieldType);

// The field as the class of its kind when its FieldType (a code or an enumeration of the codes)
// is `fieldType`, else null. A null field raises 91: the casts leave errors to their caller.
template <class Kind, class Field>
std::shared_ptr<Kind> RWCastToFieldKind(const std::shared_ptr<Field>& field, int32_t fieldType) {
    if (!field) throw RWError::MissingObject("field");
    if (static_cast<int32_t>(field->FieldType()) != fieldType) return nullptr;
    return std::dynamic_pointer_cast<Kind>(field);
}

class CRWFieldGridGraph;
class CRWFieldHTML;
class CRWFieldImage;
class CRWFieldLine;
class CRWFieldPanel;
class CRWFieldPanelStack;
class CRWFieldSelector;
class CRWFieldShape;
class CRWFieldText;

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
std::shared_ptr<CRWFieldSelector> RWCastToFieldSelector(const std::shared_ptr<Field>& field) {
    return RWCastToFieldKind<CRWFieldSelector>(field, 7);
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
