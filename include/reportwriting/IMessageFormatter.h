#pragma once

#include <string>
#include <vector>

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"

namespace rw {

// Fills the placeholders %1, %2, … of a message template with inserts in order. A placeholder
// without an insert stays as it is.
class IMessageFormatter : public virtual IUnknown {
public:
    virtual void Initialize(const std::string& initText) = 0;
    virtual std::string Format(const std::string& messageTemplate,
                               std::vector<Variant>& inserts) = 0;
};

}  // namespace rw
