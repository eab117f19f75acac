#pragma once

#include <cstdint>
#include <string>

#include "core/IRWObject.h"
#include "fields/IRWField.h"
#include "fields/IRWFieldFont.h"

namespace rw {

// A field that shows HTML text or a web page.
class CRWFieldHTML : public virtual IRWField,
                     public virtual IRWObject,
                     public virtual IRWFieldFont {
public:
    virtual std::string HTMLText() = 0;
    virtual int32_t HTMLType() = 0;
    virtual std::string URL() = 0;
};

}  // namespace rw
