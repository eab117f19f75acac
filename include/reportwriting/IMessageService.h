#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

// Localised texts by resource id. A resource id is the identity of a text.
class IMessageService : public virtual IUnknown {
public:
    virtual std::string GetInitText(int32_t which) = 0;
    virtual void Initialize(const std::string& initText, const Variant& option,
                            ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Raises an RWError when the catalogue has no text under `resourceId`.
    virtual std::string GetString(int32_t resourceId) = 0;
    // Lets the service dress a dialog form; the library reads nothing back.
    virtual void PrepareForm(const UnknownPtr& form, Variant& first, Variant& second,
                             Variant& third) = 0;
};

}  // namespace rw
