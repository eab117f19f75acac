#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWField.h"
#include "reportwriting/IZEPRWPanels.h"

namespace rw {

// A panel stack's own properties as the host reads and writes them, as (type, name): each has a
// get `Name()` and a let `SetName(value)`.
#define RW_ZEPRW_PANEL_STACK_PROPERTIES(PAIR)                                                             \
    PAIR(int32_t, RoundedCornerRadius) PAIR(bool, RoundedCorners) PAIR(bool, RoundedCornersOnTopOnly)     \
    PAIR(bool, ShowTitleBar) PAIR(std::string, Title) PAIR(int32_t, TitleBackColor)                       \
    PAIR(int32_t, TitleBackStyle) PAIR(int32_t, TitleBarDisplay) PAIR(int32_t, TitleBorderBottomColor)    \
    PAIR(int32_t, TitleBorderBottomStyle) PAIR(int32_t, TitleBorderLeftColor)                             \
    PAIR(int32_t, TitleBorderLeftStyle) PAIR(int32_t, TitleBorderRightColor)                              \
    PAIR(int32_t, TitleBorderRightStyle) PAIR(int32_t, TitleBorderTopColor)                               \
    PAIR(int32_t, TitleBorderTopStyle) PAIR(bool, TitleFontBold) PAIR(int32_t, TitleFontCharset)          \
    PAIR(bool, TitleFontItalic) PAIR(std::string, TitleFontName) PAIR(int32_t, TitleFontSize)             \
    PAIR(bool, TitleFontStrikethru) PAIR(bool, TitleFontUnderline) PAIR(int32_t, TitleForeColor)          \
    PAIR(int32_t, TitleGradientColor) PAIR(int32_t, TitleGradientVariant) PAIR(double, TitleHeight)       \
    PAIR(int32_t, TransitionType) PAIR(int32_t, TransitionDuration) PAIR(int32_t, TitleHorizontalAlignment) \
    PAIR(int32_t, TitleVerticalAlignment)

// A panel stack's own members as the host sees them. Every let is one undo step with one
// notification (the title back colour and gradients may change the title back style in the same
// step). Every member raises a ComError on failure, the stack then unchanged: 5 for a text the
// document could not keep, a title height that is not finite or a title gradient variant outside
// 0-5, as IZEPRWField says. The radius is brought into 1..20.
class IZEPRWFieldPanelStack : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{9E4C2B71-5D08-4F3A-B6E1-0A7D3C85F214}";

    // The same object as a field.
    virtual std::shared_ptr<IZEPRWField> FieldInfo() = 0;
    virtual std::shared_ptr<IZEPRWPanels> Panels() = 0;

#define RW_ZEPRW_PANEL_STACK_PAIR(Type, Name) \
    virtual Type Name() = 0;                  \
    virtual void Set##Name(Type value) = 0;
    RW_ZEPRW_PANEL_STACK_PROPERTIES(RW_ZEPRW_PANEL_STACK_PAIR)
#undef RW_ZEPRW_PANEL_STACK_PAIR
};

}  // namespace rw
