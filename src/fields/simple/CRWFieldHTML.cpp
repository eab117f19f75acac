/*
 * Implements the HTML box kind, whose values live in one row of the shared record table. A single
 * property list, expanded by macros, yields the getters, the setters and the switch that applies a
 * value by its id, so the three stay in step. Getters read the row directly, while setters go
 * through ChangeOwn with the property's id. Loading from a format uses the same setters, whereas
 * XML values are handed back as pairs of id and value.
 */
#include "fields/simple/CRWFieldHTML.h"

#include "fields/CRWFieldsData.h"
#include "fields/simple/CRWFieldHTMLFace.h"
#include "fields/simple/RWKindValues.h"
#include "properties/modRWPropSets.h"

namespace rw {

namespace {

enum : int32_t {
    kHTMLText = 62,
    kHTMLType = 63,
    kURL = 191,
};
constexpr int32_t kShowsURL = 0;
constexpr int32_t kShowsText = 1;

using kindvalues::Conversion;
using kindvalues::StyleRow;

constexpr StyleRow kContentRows[] = {
    {"aHTx", kHTMLText, Conversion::String, false, ""},
    {"aHTy", kHTMLType, Conversion::Long, false, "0"},
    {"aU", kURL, Conversion::String, false, ""},
};

}  // namespace

// Strings are taken by const reference and other types by value, which must match the declarations
// the header builds from the same list.
#define RW_HTML_DEFINE(Type, Name, Id)                                                               \
    Type CRWFieldHTML::Name() { return Table().Name(RowIndex()); }                                   \
    void CRWFieldHTML::Set##Name(std::conditional_t<std::is_same_v<Type, std::string>, const std::string&, Type> \
                                     value) {                                                        \
        ChangeOwn<Type>(Id, &CRWFieldsData::Name, &CRWFieldsData::Set##Name, value);                 \
    }
RW_HTML_PROPERTIES(RW_HTML_DEFINE)
#undef RW_HTML_DEFINE

bool CRWFieldHTML::Supports(int32_t propertyId) {
    // A refusal by the base kind is final. Type 0 then offers the address but not the text, type 1
    // the reverse, and a type of 2 would offer neither.
    if (!CRWFieldKind::Supports(propertyId)) return false;
    if (propertyId == kHTMLText) return HTMLType() == kShowsText;
    if (propertyId == kURL) return HTMLType() == kShowsURL;
    return true;
}

void CRWFieldHTML::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) {
    QueryBoxValues(propertyId, collection);
}

void CRWFieldHTML::ChangeKindProperty(int32_t propertyId, const Variant& value) {
    switch (propertyId) {
#define RW_HTML_CASE(Type, Name, Id) \
    case Id: Set##Name(kindvalues::As<Type>(value)); break;
        RW_HTML_PROPERTIES(RW_HTML_CASE)
#undef RW_HTML_CASE
        default: break;
    }
}

// No font and no colour come from a format.
void CRWFieldHTML::LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) {
    // Mode 0 takes the text, address and type, mode 1 only the type, and the alignment is taken in
    // every mode. A value that cannot be read from the format leaves the field's own in place.
    const auto html = RWGetPropertySet(format, "FormattingHTML");
    Variant value;
    if (mode == 0) {
        if (RWGetPropertyValue(html, "HTMLText", value)) SetHTMLText(value.ToString());
        if (RWGetPropertyValue(html, "URL", value)) SetURL(value.ToString());
    }
    if ((mode == 0 || mode == 1) && RWGetPropertyValue(html, "HTMLType", value)) SetHTMLType(value.ToLong());
    if (RWGetPropertyValue(RWGetPropertySet(format, "FormattingAlignment"), "Horizontal", value)) {
        SetHorizontalAlignment(value.ToLong());
    }
}

std::vector<std::pair<int32_t, Variant>> CRWFieldHTML::ConvertKindXML(const XMLDOMElement& element, int32_t what,
                                                                       int32_t except) {
    std::vector<std::pair<int32_t, Variant>> values;
    // LoadKindFromXML is empty for this kind, so its font and content values leave the XML through
    // this list.
    kindvalues::ConvertStyleRows(element, kindvalues::kFontRows, what, except, values);
    kindvalues::ConvertStyleRows(element, kContentRows, what, except, values);
    return values;
}

std::shared_ptr<CRWFieldKindFace> CRWFieldHTML::MakeFace() {
    return std::make_shared<CRWFieldHTMLFace>(std::static_pointer_cast<CRWFieldHTML>(Self()));
}

}  // namespace rw
