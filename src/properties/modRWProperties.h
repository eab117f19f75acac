#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

namespace modRWProperties {

// Builds every table of the catalogue unless it is already built; later calls return at once.
// When the message service fails on a text the build stops there, the failure is reported, the
// tables finished so far keep their new contents and the next call builds again from the start.
void Initialize();

}  // namespace modRWProperties

// The display name of a property; "" for an id without one.
std::string RWGetPropertyName(int32_t id);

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

// Writes a whole row of the field-kind table (no merging with what it held). The flags come in
// this order; a failure (id out of range, catalogue not built) is reported and writes nothing.
void UpdateRowInFieldLookup(bool gridGraph, bool html, bool image, bool panelStack, bool line,
                            bool panel, bool selector, bool shape, bool text, int32_t id);

// Writes a whole row of the section-kind table; the flags follow a layout's sections from top
// to bottom. A failure is reported and writes nothing.
void UpdateRowInSubsectionLookup(bool reportHeader, bool pageHeader, bool groupHeader,
                                 bool detailHeader, bool detail, bool detailFooter,
                                 bool groupFooter, bool pageFooter, bool reportFooter, int32_t id);

// The document's current value of a property; empty for an id it does not answer. A failure
// (no document) is reported and answered with empty.
Variant GetDocumentPropValue(const std::shared_ptr<CRWDocument>& document, int32_t id);

}  // namespace rw
