#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/ZEPRWFontMembers.h"

namespace rw {

// A text field's own properties as the host sees them. They apply without asking whether the
// property is offered; the direction is a number here. Every member raises a ComError on failure
// (13 for a value that does not convert; 5, the old value kept, for a text the document could not
// keep or a padding that is not finite, as IZEPRWField says). NFCategory outside -1 to 9 is
// stored as 9, NFCurrencyPosition outside 0-3 as 0, NFNegativeNumbers outside 1-4 as 1.
class IZEPRWFieldText : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{60D1FB80-9183-4F52-9C74-48653A42A985}";

    // The same object as a field.
    virtual std::shared_ptr<IZEPRWField> FieldInfo() = 0;
#define RW_ZEPRW_TEXT_MEMBER(Type, Argument, Name) \
    virtual Type Name() = 0;                       \
    virtual void Set##Name(Argument value) = 0;
// The members after FieldInfo up to Text, in slot order: (type, let argument, name).
#define RW_ZEPRW_FIELD_TEXT_MEMBERS(X)                                 \
    X(std::string, const std::string&, FilterDetailsFormatting)       \
    RW_ZEPRW_FONT_MEMBERS(X)                                           \
    X(bool, bool, HideDuplicates)                                      \
    X(int32_t, int32_t, HorizontalAlignment)                           \
    X(std::string, const std::string&, Hyperlink)                     \
    X(bool, bool, IsHyperlink)                                         \
    X(int32_t, int32_t, NFCategory)                                    \
    X(int32_t, int32_t, NFCurrencyPosition)                            \
    X(std::string, const std::string&, NFCurrencySymbol)              \
    X(int32_t, int32_t, NFDecimalPlaces)                               \
    X(std::string, const std::string&, NFFormat)                      \
    X(int32_t, int32_t, NFNegativeNumbers)                             \
    X(bool, bool, NFThousandSeparator)                                 \
    X(bool, bool, OpenInNewWindow)                                     \
    X(double, double, PaddingBottom)                                   \
    X(double, double, PaddingLeft)                                     \
    X(double, double, PaddingRight)                                    \
    X(double, double, PaddingTop)                                      \
    X(std::string, const std::string&, Text)
    RW_ZEPRW_FIELD_TEXT_MEMBERS(RW_ZEPRW_TEXT_MEMBER)
    // The direction code; the library keeps it as decimal text.
    RW_ZEPRW_TEXT_MEMBER(int32_t, int32_t, TextDirection)
    RW_ZEPRW_TEXT_MEMBER(bool, bool, WordWrap)
#undef RW_ZEPRW_TEXT_MEMBER
};

}  // namespace rw
