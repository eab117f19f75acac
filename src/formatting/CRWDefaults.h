#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDefaultsFace;
class CRWDocument;
class CRWFields;
class CRWFieldsData;
class CRWStringConcatenator;
class CRWSubsection;
class IFormatObject;
class IZEPRWDefaults;
class XMLDOMElement;
enum class RWFieldType : int32_t;

// What has a default formatting object in the definition: the field types 1-9 by their own
// numbers, then subsections and the title bars of grid/graphs and of panel stacks.
enum class RWDefaultsElement : int32_t {
    GridGraph = 1,
    HTML,
    Image,
    Line,
    Panel,
    PanelStack,
    Selector,
    Shape,
    Text,
    Subsection,
    GridGraphTitle,
    PanelStackTitle
};

// The definition's kind number of each element's default object; 0 where there is none (HTML).
struct RWDefaultsKind {
    RWDefaultsElement element;
    int32_t kind;
};
inline constexpr std::array<RWDefaultsKind, 12> kDefaultsKinds = {{
    {RWDefaultsElement::GridGraph, 4},
    {RWDefaultsElement::HTML, 0},
    {RWDefaultsElement::Image, 3},
    {RWDefaultsElement::Line, 5},
    {RWDefaultsElement::Panel, 17},
    {RWDefaultsElement::PanelStack, 10},
    {RWDefaultsElement::Selector, 11},
    {RWDefaultsElement::Shape, 6},
    {RWDefaultsElement::Text, 2},
    {RWDefaultsElement::Subsection, 7},
    {RWDefaultsElement::GridGraphTitle, 15},
    {RWDefaultsElement::PanelStackTitle, 16},
}};

// The kind number of `element`, 0 for none.
constexpr int32_t RWDefaultsKindOf(RWDefaultsElement element) {
    for (const RWDefaultsKind& row : kDefaultsKinds)
        if (row.element == element) return row.kind;
    return 0;
}

// The document's default formatting of new fields and subsections, kept in the server
// definition's default objects: the library reads them, fills its own defaults into them when an
// old document loads, and copies a chosen field's or subsection's formatting into them. The
// members stay virtual so that tests can stand in for it.
class CRWDefaults : public virtual IUnknown {
public:
    // Keeps the document. Status 1.
    virtual void Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Writes the library's default formatting into the server definition's default objects.
    // Status 3 with `errorInfo` when the document, its definition or a default object is missing;
    // a value the server refuses is reported and the others are still written.
    virtual void Initialize(ErrorInfoPtr& errorInfo, RWStatus& status);
    // The definition's default subsection format (kind 7) itself, so that writes into it change
    // the definition's defaults. Status 3 with `errorInfo` when the document, its definition or
    // the object is missing.
    virtual void GetSubsectionDefaults(std::shared_ptr<IFormatObject>& format, ErrorInfoPtr& errorInfo,
                                       RWStatus& status);
    // The definition's default format object of a field type, itself. HTML and a type outside
    // 1-9 have none: `format` is left as passed, status 1. Status 3 with `errorInfo` when the
    // document, its definition or the object is missing.
    virtual void GetFieldDefaults(int32_t fieldType, std::shared_ptr<IFormatObject>& format, ErrorInfoPtr& errorInfo,
                                  RWStatus& status);
    // Copies the subsection's formatting into the subsection defaults. Status 3 with `errorInfo`
    // when they cannot be had or written.
    virtual void PopulateFromSubsection(CRWSubsection& subsection, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Copies the formatting of the field of row `row` into the defaults of its kind; a
    // grid/graph also gives its title formatting and makes the selected autostyle of its template
    // (none without one) the document's default grid style; a panel stack also gives its title
    // formatting and its current panel's. Status 3 with `errorInfo` for an HTML field (no
    // defaults; nothing written) and at the first write that fails, the writes before it done.
    virtual void PopulateFromField(CRWFieldsData& data, int32_t row, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Appends the "eDe" element: the default grid style, one field of each type 1-4 and 6-9 and a
    // subsection as the defaults make them. The temporaries leave nothing in the document.
    // Status 3 with `errorInfo` at the first failing step; what was appended stays.
    virtual void SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Reads an "eDe" element: its fields and first subsection into temporaries that leave nothing
    // in the document, then its "eGd" as the default grid style. Nothing is written into the
    // default objects. Status 3 with `errorInfo`, the default grid style unchanged, for a
    // malformed element, an autostyle the server lacks or a field or subsection that cannot be
    // read (an ID live in the document among them).
    virtual void LoadFromXML(const XMLDOMElement& element, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Releases the document whatever the mode. Never raises.
    virtual void Terminate(TerminateMode mode);

    // The defaults as the host sees them: the same face while the host holds it. Raises 91
    // before Construct and after Terminate.
    std::shared_ptr<IZEPRWDefaults> Face();

private:
    class Scratch;

    CRWDocument& Document() const;
    // The definition's default object of `kind`; raises 91 when the server hands out none.
    std::shared_ptr<IFormatObject> DefaultObject(int32_t kind) const;
    // The kind 17 defaults from the stack's current panel; nothing for a stack without panels.
    RWStatus PopulateFromPanel(CRWFieldsData& data, int32_t row, ErrorInfoPtr& errorInfo);
    // One temporary field of `fieldType`, loaded from its defaults and written.
    RWStatus WriteDefaultField(Scratch& scratch, RWFieldType type, CRWStringConcatenator& buffer,
                               ErrorInfoPtr& errorInfo);
    RWStatus WriteDefaultSubsection(Scratch& scratch, CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo);

    CRWDocument* document_ = nullptr;  // the document owns its defaults
    std::weak_ptr<CRWDefaultsFace> face_;
};

}  // namespace rw
