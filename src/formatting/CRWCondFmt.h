#pragma once

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// The document's conditional-formatting state.
class CRWCondFmt : public virtual IUnknown {
public:
    // Keeps the document. Status 3 with `errorInfo` on failure.
    virtual void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
    // The cached flags are computed again when next asked.
    virtual void InvalidateCache() = 0;
    // Shows the conditional-formatting dialog for the document: 1 applied (the document is then
    // dirty), 2 cancelled, 3 failed with `errorInfo`.
    virtual RWStatus ShowCFDialog(ErrorInfoPtr& errorInfo) = 0;
};

}  // namespace rw
