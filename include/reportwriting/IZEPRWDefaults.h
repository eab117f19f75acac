#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/IUnknown.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

// The document's default formatting objects as the host sees them (the document's Defaults):
// the server definition's objects themselves, so that a change made to one changes what new
// fields or subsections of its kind start with.
//
// Both members raise a ComError on failure, 91 once the document is gone.
class IZEPRWDefaults : public virtual IUnknown {
public:
    // The default object of a field type (1-9); none for HTML and for any other number.
    virtual std::shared_ptr<IFormatObject> GetFieldDefaults(int32_t fieldType) = 0;
    // The default object of subsections.
    virtual std::shared_ptr<IFormatObject> GetSubsectionDefaults() = 0;
};

}  // namespace rw
