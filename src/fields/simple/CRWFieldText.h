#pragma once

#include <cstdint>
#include <string>

#include "core/IRWObject.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldFont.h"

namespace rw {

// A field of text: fixed text, data, auto-text macros, with its number format.
class CRWFieldText : public virtual IRWField,
                     public virtual IRWObject,
                     public virtual IRWFieldFont {
public:
    virtual std::string FilterDetailsFormatting() = 0;
    virtual std::string Hyperlink() = 0;
    virtual std::string Hyperlinks() = 0;
    virtual bool IsHyperlink() = 0;
    virtual int32_t NFCategory() = 0;
    virtual int32_t NFCurrencyPosition() = 0;
    virtual std::string NFCurrencySymbol() = 0;
    virtual int32_t NFDecimalPlaces() = 0;
    virtual std::string NFFormat() = 0;
    virtual int32_t NFNegativeNumbers() = 0;
    virtual bool NFThousandSeparator() = 0;
    virtual bool OpenInNewWindow() = 0;
    // Inches.
    virtual double PaddingBottom() = 0;
    virtual double PaddingLeft() = 0;
    virtual double PaddingRight() = 0;
    virtual double PaddingTop() = 0;
    virtual std::string Text() = 0;
    // The stored direction code as decimal text.
    virtual std::string TextDirection() = 0;
    virtual bool WordWrap() = 0;
};

}  // namespace rw
