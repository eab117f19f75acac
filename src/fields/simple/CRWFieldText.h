#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "fields/simple/CRWFieldKind.h"

namespace rw {

// A string let takes its text by reference, every other its value.
#define RW_TEXT_ARGUMENT(Type) std::conditional_t<std::is_same_v<Type, std::string>, const std::string&, Type>

// The text field's own properties kept in the record: (type, name, id). The plain ones store what
// they are given; the clamped ones bring the value into range after the comparison.
#define RW_TEXT_PLAIN_PROPERTIES(X)                \
    X(std::string, FilterDetailsFormatting, 33)   \
    RW_KIND_FONT_PROPERTIES(X)                    \
    X(std::string, NFCurrencySymbol, 90)          \
    X(int32_t, NFDecimalPlaces, 91)               \
    X(std::string, NFFormat, 92)                  \
    X(bool, NFThousandSeparator, 94)              \
    X(bool, OpenInNewWindow, 95)                  \
    X(double, PaddingBottom, 97)                  \
    X(double, PaddingLeft, 98)                    \
    X(double, PaddingRight, 99)                   \
    X(double, PaddingTop, 100)                    \
    X(std::string, Text, 146)                     \
    X(bool, WordWrap, 217)
#define RW_TEXT_CLAMPED_PROPERTIES(X) \
    X(int32_t, NFCategory, 88)        \
    X(int32_t, NFCurrencyPosition, 89) \
    X(int32_t, NFNegativeNumbers, 93)
// Stored as they come, with rules of their own.
#define RW_TEXT_RULED_PROPERTIES(X) \
    X(std::string, Hyperlink, 64)   \
    X(std::string, Hyperlinks, 65)  \
    X(bool, IsHyperlink, 68)

// A field of text: fixed text or the text of a data value, with its font, alignment, direction,
// wrapping, padding, number format and hyperlinks. No value is range-checked apart from the three
// number-format clamps; a direction that is no number raises 13 before anything is stored.
class CRWFieldText : public CRWFieldKind {
public:
#define RW_TEXT_DECLARE(Type, Name, Id) \
    Type Name();                        \
    void Set##Name(RW_TEXT_ARGUMENT(Type) value);
    RW_TEXT_PLAIN_PROPERTIES(RW_TEXT_DECLARE)
    // NFCategory: -1 or 0-9, any other value stored as 9. NFCurrencyPosition: 0-3, else 0.
    // NFNegativeNumbers: 1-4, else 1.
    RW_TEXT_CLAMPED_PROPERTIES(RW_TEXT_DECLARE)
    // Hyperlink also sets IsHyperlink to whether the text is not empty, in one undo group;
    // Hyperlinks gives one undo record and marks the document changed, with no notification;
    // IsHyperlink also sets FontUnderline to the same value, in one undo group.
    RW_TEXT_RULED_PROPERTIES(RW_TEXT_DECLARE)
#undef RW_TEXT_DECLARE
    // The stored direction code as decimal text. The let compares texts, so "02" over 2 is a
    // change; a text that is no number raises 13 with nothing stored.
    std::string TextDirection();
    void SetTextDirection(const std::string& value);
    // Never stored: always False. True is logged and notified all the same.
    bool HideDuplicates() { return false; }
    void SetHideDuplicates(bool value);

    RWFieldType FieldType() override { return RWFieldType::Text; }
    // The shared back styles; 0 and 2 for the height mode; nothing for any other property.
    void QuerySupportedValues(int32_t propertyId, std::vector<Variant>& collection) override;

protected:
    std::shared_ptr<CRWFieldKindFace> MakeFace() override;
    const char* ClassName() const override { return "CRWFieldText"; }
    void ChangeKindProperty(int32_t propertyId, const Variant& value) override;
    void LoadKindFromFormat(const std::shared_ptr<IFormatObject>& format, int32_t mode) override;
    void LoadKindFromXML(const XMLDOMElement&, int32_t, int32_t) override {}
    std::vector<std::pair<int32_t, Variant>> ConvertKindXML(const XMLDOMElement& element, int32_t what,
                                                             int32_t except) override;
};

}  // namespace rw
