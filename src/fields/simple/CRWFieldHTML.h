#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "fields/simple/CRWFieldKind.h"

namespace rw {

// The HTML field's own properties, all kept in the record and stored as given: (type, name, id).
#define RW_HTML_PROPERTIES(X)            \
    RW_KIND_FONT_PROPERTIES(X)           \
    X(std::string, HTMLText, 62)         \
    X(int32_t, HTMLType, 63)             \
    X(std::string, URL, 191)

// A box that shows the web page at its URL (type 0) or a fragment of HTML text (type 1), with a
// font, fore colour and alignment. Changing the type never touches the text or the address. No
// value is range-checked; a value that does not convert raises 13 with nothing stored.
class CRWFieldHTML : public CRWFieldKind {
public:
#define RW_HTML_DECLARE(Type, Name, Id) \
    Type Name();                        \
    void Set##Name(std::conditional_t<std::is_same_v<Type, std::string>, const std::string&, Type> value);
    RW_HTML_PROPERTIES(RW_HTML_DECLARE)
#undef RW_HTML_DECLARE

    RWFieldType FieldType() override { return RWFieldType::HTML; }
    // The catalogue's answer, narrowed: the text only for type 1, the address only for type 0.
    bool Supports(int32_t propertyId) override;
    // The shared back styles; 0 and 2 for the height mode; nothing for any other property.
    void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) override;

protected:
    std::shared_ptr<CRWFieldKindFace> MakeFace() override;
    const char* ClassName() const override { return "CRWFieldHTML"; }
    void ChangeKindProperty(int32_t propertyId, const Variant& value) override;
    void LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) override;
    void LoadKindFromXML(const XMLDOMElement&, int32_t, int32_t) override {}
    std::vector<std::pair<int32_t, Variant>> ConvertKindXML(const XMLDOMElement& element, int32_t what,
                                                             int32_t except) override;
};

}  // namespace rw
