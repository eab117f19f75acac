#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/ZEPRWFontMembers.h"

namespace rw {

// An HTML field's own properties as the host sees them. They apply without asking whether the
// property is offered (the text and the address whatever the type); every member raises a
// ComError on failure (5, the old value kept, for a text the document could not keep, as
// IZEPRWField says).
class IZEPRWFieldHTML : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{094FF275-1AF6-401F-BB81-D3D2D81EE085}";

    // The same object as a field.
    virtual std::shared_ptr<IZEPRWField> FieldInfo() = 0;
// The members after FieldInfo, in slot order: (type, let argument, name).
#define RW_ZEPRW_FIELD_HTML_MEMBERS(X)                \
    RW_ZEPRW_FONT_MEMBERS(X)                          \
    X(int32_t, int32_t, HorizontalAlignment)          \
    X(std::string, const std::string&, HTMLText)     \
    X(int32_t, int32_t, HTMLType)                     \
    X(std::string, const std::string&, URL)
#define RW_ZEPRW_HTML_MEMBER(Type, Argument, Name) \
    virtual Type Name() = 0;                       \
    virtual void Set##Name(Argument value) = 0;
    RW_ZEPRW_FIELD_HTML_MEMBERS(RW_ZEPRW_HTML_MEMBER)
#undef RW_ZEPRW_HTML_MEMBER
};

}  // namespace rw
