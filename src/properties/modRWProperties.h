#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fields/RWFieldKinds.h"
#include "properties/RWPropertyID.h"
#include "reportwriting/Variant.h"

// The property catalogue: display names of properties and section kinds, which properties apply
// to the document, to subsections by section kind and to fields by field kind, and which property
// an edit command stands for. The tables are per thread and built once.
//
// Catalogue lookups never raise and write no trace lines: an id, kind or command outside its
// table, or a call before the catalogue was built, is handed to the error reporter and answered
// with "", false or 0.

namespace rw {

class CRWDocument;
class CRWSelectedFields;
class CRWSubsection;
class IRWField;

namespace modRWProperties {

// Builds every table of the catalogue unless it is already built; later calls return at once.
// When the message service fails on a text the build stops there, the failure is reported, the
// tables finished so far keep their new contents and the next call builds again from the start.
void Initialize();

}  // namespace modRWProperties

// The display name of a property; "" for an id without one. Lent, not copied (every logged
// change captions itself with it): valid until the catalogue is built again.
const std::string& RWGetPropertyName(int32_t id);

// The display name of a section kind (RWSectionType 0-8).
std::string RWGetSectionName(int32_t sectionType);

// The property an edit command (0-266) stands for; 0 for a command that stands for none, which
// cannot be told from command 9 (property 0).
int32_t RWGetPropFromEditCmd(int32_t command);

// Whether the shared field implementation handles the property for every field kind. Whether a
// kind offers it at all is RWDoesFieldSupportProperty's answer.
bool RWIsCommonFieldProp(int32_t id);

// Whether fields of a kind (RWFieldType; 0 is a valid column that is always false) offer the
// property.
bool RWDoesFieldSupportProperty(int32_t fieldType, int32_t id);

// Whether subsections of a section kind (RWSectionType) take the property at all. The width
// properties also need a section that renders horizontally, which only a subsection can tell.
bool RWDoesSectionSupportProperty(int32_t sectionType, int32_t id);

// Whether the property applies to the document. Only then, and only when `wantValue`, `value`
// receives the document's current value of it; otherwise `value` is left as it was.
bool RWCanShowDocumentProp(const std::shared_ptr<CRWDocument>& document, int32_t id, Variant& value,
                           bool wantValue);

// Whether every selected field supports the property; true for an empty selection. Only when
// `wantValue` does `value` change: to the fields' common current value, or to empty when their
// values differ (SelectionValuesDiffer) or no field is selected. A selection that cannot be
// walked answers false; any other failure is reported and answers false.
bool RWCanShowFieldsPropIntersection(const std::shared_ptr<CRWSelectedFields>& selectedFields,
                                     int32_t id, Variant& value, bool wantValue);

// Whether at least one selected field supports the property. With `wantValue`, `value` becomes
// the supporting fields' common current value, or empty when their values differ; with no
// supporting field it is left as it was. A failure is reported and answers whether a supporting
// field had been met; `value` keeps what it held then.
bool RWCanShowFieldsPropUnion(const std::shared_ptr<CRWSelectedFields>& selectedFields,
                              int32_t id, Variant& value, bool wantValue);

// Whether the property applies to the subsection, by the kind of its section; the width
// properties also need a section that renders horizontally. Only then, and only when
// `wantValue`, `value` receives the subsection's current value. A failure is reported and
// answers false.
bool RWCanShowSubsectionProp(const std::shared_ptr<CRWSubsection>& subsection, int32_t id,
                             Variant& value, bool wantValue);

// Whether two current values of selected fields differ: numbers (and Booleans) by value, texts
// exactly, with case; a number never equals a text. Two object references differ unless they
// are the same object. Null differs from nothing.
bool SelectionValuesDiffer(const Variant& a, const Variant& b);

// Writes a whole row of the field-kind table (no merging with what it held). The flags come in
// this order; a failure (id out of range, catalogue not built) is reported and writes nothing.
void UpdateRowInFieldLookup(bool gridGraph, bool html, bool image, bool panelStack, bool line,
                            bool panel, bool selector, bool shape, bool text, int32_t id);

// Writes a whole row of the section-kind table; the flags follow a layout's sections from top
// to bottom. A failure is reported and writes nothing.
void UpdateRowInSubsectionLookup(bool reportHeader, bool pageHeader, bool groupHeader,
                                 bool detailHeader, bool detail, bool detailFooter,
                                 bool groupFooter, bool pageFooter, bool reportFooter, int32_t id);

// The current value of a property of one object: a Boolean, 32-bit integer, double or text (an
// object reference for a grid/graph's autostyle), exactly as the object's getter answers it.
// An id the reader does not answer gives empty, with no report. A getter that fails (a missing
// object included) is reported under the reader's name and gives empty.
//
// The document's value comes from its properties.
Variant GetDocumentPropValue(const std::shared_ptr<CRWDocument>& document, int32_t id);
Variant GetSubsectionPropValue(const std::shared_ptr<CRWSubsection>& subsection, int32_t id);
// A common field property from IRWField, any other from the reader of the field's kind. Its own
// failures give empty without a report.
Variant GetFieldPropValue(const std::shared_ptr<IRWField>& field, int32_t id);
// The readers of each kind answer the kind's own properties, not the common ones.
Variant GetFieldGridGraphPropValue(const std::shared_ptr<CRWFieldGridGraph>& field, int32_t id);
Variant GetFieldHTMLPropValue(const std::shared_ptr<CRWFieldHTML>& field, int32_t id);
Variant GetFieldImagePropValue(const std::shared_ptr<CRWFieldImage>& field, int32_t id);
Variant GetFieldLinePropValue(const std::shared_ptr<CRWFieldLine>& field, int32_t id);
// A panel has only common properties: empty for every id.
Variant GetFieldPanelPropValue(const std::shared_ptr<CRWFieldPanel>& field, int32_t id);
Variant GetFieldPanelStackPropValue(const std::shared_ptr<CRWFieldPanelStack>& field, int32_t id);
// The selector's targets (135) read as the names of the target fields, joined with ", ".
Variant GetFieldSelectorPropValue(const std::shared_ptr<IRWFieldSelector>& field, int32_t id);
Variant GetFieldShapePropValue(const std::shared_ptr<CRWFieldShape>& field, int32_t id);
Variant GetFieldTextPropValue(const std::shared_ptr<CRWFieldText>& field, int32_t id);

}  // namespace rw
