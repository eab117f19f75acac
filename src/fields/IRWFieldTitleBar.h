/*
 * Gives callers read access to a title bar's caption, fill, borders, font and transition without
 * tying them to the class behind it: each member is a pure virtual getter, so nothing can be
 * changed through this interface. Virtual inheritance from IUnknown lets a class combine it with
 * other interfaces that inherit the same way, such as the field font, and still hold a single
 * IUnknown base.
 */
#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// The title bar and the transition effect that grid/graph fields and panel stacks share.
class IRWFieldTitleBar : public virtual IUnknown {
public:
    virtual bool ShowTitleBar() = 0;
    virtual std::string Title() = 0;
    virtual int32_t TitleBackColor() = 0;
    virtual int32_t TitleBackStyle() = 0;
    // Each edge has a colour and a style of its own, so the four sides can differ.
    virtual int32_t TitleBorderBottomColor() = 0;
    virtual int32_t TitleBorderBottomStyle() = 0;
    virtual int32_t TitleBorderLeftColor() = 0;
    virtual int32_t TitleBorderLeftStyle() = 0;
    virtual int32_t TitleBorderRightColor() = 0;
    virtual int32_t TitleBorderRightStyle() = 0;
    virtual int32_t TitleBorderTopColor() = 0;
    virtual int32_t TitleBorderTopStyle() = 0;
    virtual bool TitleFontBold() = 0;
    virtual int32_t TitleFontCharset() = 0;
    virtual bool TitleFontItalic() = 0;
    virtual std::string TitleFontName() = 0;
    virtual int32_t TitleFontSize() = 0;
    virtual bool TitleFontStrikethru() = 0;
    virtual bool TitleFontUnderline() = 0;
    virtual int32_t TitleForeColor() = 0;
    virtual int32_t TitleGradientColor() = 0;
    virtual int32_t TitleGradientVariant() = 0;
    // Inches.
    virtual double TitleHeight() = 0;
    virtual int32_t TitleHorizontalAlignment() = 0;
    virtual int32_t TitleVerticalAlignment() = 0;
    virtual int32_t TransitionDuration() = 0;
    virtual int32_t TransitionType() = 0;
};

}  // namespace rw
