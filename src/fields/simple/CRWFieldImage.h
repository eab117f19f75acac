#pragma once

#include <string>

#include "core/IRWObject.h"
#include "fields/IRWField.h"

namespace rw {

// A field that shows a picture.
class CRWFieldImage : public virtual IRWField, public virtual IRWObject {
public:
    virtual std::string Hyperlink() = 0;
    virtual std::string Hyperlinks() = 0;
    virtual std::string ImageSource() = 0;
    virtual bool IsHyperlink() = 0;
    virtual bool LockAspectRatio() = 0;
    virtual bool OpenInNewWindow() = 0;
};

}  // namespace rw
