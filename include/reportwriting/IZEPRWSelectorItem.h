#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"

namespace rw {

// The formatting of the items a selector shows. Setters take effect as undoable changes without
// a notification; setting BackColor makes a transparent fill opaque, setting a gradient makes the
// fill a gradient. The 3-D border colours follow from BackColor and Border3DEffect. Nothing is
// checked: a failure of the model reaches the host as a ComError.
class IZEPRWSelectorItem : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{8A4D2E67-1B3C-4F59-9E0A-7C6B5D4E3F21}";
    virtual int32_t BackColor() = 0;
    virtual void SetBackColor(int32_t value) = 0;
    virtual int32_t BackStyle() = 0;
    virtual void SetBackStyle(int32_t value) = 0;
    virtual int32_t Border3DColorBottom() = 0;
    virtual int32_t Border3DColorLeft() = 0;
    virtual int32_t Border3DColorRight() = 0;
    virtual int32_t Border3DColorTop() = 0;
    virtual int32_t Border3DEffect() = 0;
    virtual void SetBorder3DEffect(int32_t value) = 0;
    virtual int32_t Border3DWeight() = 0;
    virtual void SetBorder3DWeight(int32_t value) = 0;
    virtual int32_t BorderBottomColor() = 0;
    virtual void SetBorderBottomColor(int32_t value) = 0;
    virtual int32_t BorderBottomStyle() = 0;
    virtual void SetBorderBottomStyle(int32_t value) = 0;
    virtual int32_t BorderLeftColor() = 0;
    virtual void SetBorderLeftColor(int32_t value) = 0;
    virtual int32_t BorderLeftStyle() = 0;
    virtual void SetBorderLeftStyle(int32_t value) = 0;
    virtual int32_t BorderRightColor() = 0;
    virtual void SetBorderRightColor(int32_t value) = 0;
    virtual int32_t BorderRightStyle() = 0;
    virtual void SetBorderRightStyle(int32_t value) = 0;
    virtual int32_t BorderTopColor() = 0;
    virtual void SetBorderTopColor(int32_t value) = 0;
    virtual int32_t BorderTopStyle() = 0;
    virtual void SetBorderTopStyle(int32_t value) = 0;
    virtual bool FontBold() = 0;
    virtual void SetFontBold(bool value) = 0;
    virtual int32_t FontCharset() = 0;
    virtual void SetFontCharset(int32_t value) = 0;
    virtual bool FontItalic() = 0;
    virtual void SetFontItalic(bool value) = 0;
    virtual std::string FontName() = 0;
    virtual void SetFontName(const std::string& value) = 0;
    virtual int32_t FontSize() = 0;
    virtual void SetFontSize(int32_t value) = 0;
    virtual bool FontStrikethru() = 0;
    virtual void SetFontStrikethru(bool value) = 0;
    virtual bool FontUnderline() = 0;
    virtual void SetFontUnderline(bool value) = 0;
    virtual int32_t ForeColor() = 0;
    virtual void SetForeColor(int32_t value) = 0;
    virtual int32_t GradientColor() = 0;
    virtual void SetGradientColor(int32_t value) = 0;
    virtual int32_t GradientVariant() = 0;
    virtual void SetGradientVariant(int32_t value) = 0;
    virtual int32_t HorizontalAlignment() = 0;
    virtual void SetHorizontalAlignment(int32_t value) = 0;
};

}  // namespace rw
