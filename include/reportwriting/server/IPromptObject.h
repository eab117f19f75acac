#pragma once

#include "reportwriting/IUnknown.h"

namespace rw {

// A prompt of the server's metadata, asked for on an object that may be one.
class IPromptObject : public virtual IUnknown {
public:
    // True when the prompt is switched off and will not be asked.
    virtual bool Inactive() const = 0;
};

}  // namespace rw
