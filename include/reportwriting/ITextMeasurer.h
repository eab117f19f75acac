#pragma once

#include <string>

#include "reportwriting/IUnknown.h"

namespace rw {

// How wide and high a text shows on a form, in twips. Forms size their self-sizing labels with
// it, so a host measures with its own fonts and a test with numbers of its choosing.
class ITextMeasurer : public virtual IUnknown {
public:
    // Both may raise; a form then leaves the label's size as it was.
    virtual float TextWidth(const std::string& text) = 0;
    virtual float TextHeight(const std::string& text) = 0;
};

}  // namespace rw
