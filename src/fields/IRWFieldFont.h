#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// The font, colour and alignment of the text that HTML, selector and text fields show.
class IRWFieldFont : public virtual IUnknown {
public:
    virtual bool FontBold() = 0;
    virtual int32_t FontCharset() = 0;
    virtual bool FontItalic() = 0;
    virtual std::string FontName() = 0;
    virtual int32_t FontSize() = 0;
    virtual bool FontStrikethru() = 0;
    virtual bool FontUnderline() = 0;
    virtual int32_t ForeColor() = 0;
    virtual int32_t HorizontalAlignment() = 0;
};

}  // namespace rw
