#pragma once

#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// The document's default formatting of new fields and subsections.
class CRWDefaults : public virtual IUnknown {
public:
    // Keeps the document. Status 3 with `errorInfo` on failure.
    virtual void Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Writes the library's default formatting into the server definition's default objects.
    // Status 3 with `errorInfo` on failure.
    virtual void Initialize(ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // Releases the document. Never raises.
    virtual void Terminate(TerminateMode mode) = 0;
};

}  // namespace rw
