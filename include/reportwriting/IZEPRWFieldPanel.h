#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPRWField.h"

namespace rw {

// A panel's own members as the host sees them. Every member raises a ComError on failure.
class IZEPRWFieldPanel : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{5B0E7A52-93C4-4D1E-A8F6-2C7D41E9B3A0}";

    // The same object as a field.
    virtual std::shared_ptr<IZEPRWField> FieldInfo() = 0;
    // The panel's field collection (IZEPRWFields).
    virtual UnknownPtr Fields() = 0;
    // The field at the 1-based place of the panel's stacking order, 1 the back; raises 9 outside
    // 1..count.
    virtual std::shared_ptr<IZEPRWField> ZOrderItem(int32_t index) = 0;
};

}  // namespace rw
