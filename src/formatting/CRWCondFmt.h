#pragma once

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// The document's conditional-formatting state. Its flags arrive with the formatting subsystem;
// the members stay virtual so that tests can stand in for it.
class CRWCondFmt : public virtual IUnknown {
public:
    // Keeps the document. Status 3 with `errorInfo` on failure.
    virtual void Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // The cached flags are computed again when next asked.
    virtual void InvalidateCache() { cacheValid_ = false; }
    // Shows the conditional-formatting dialog for the document: 1 applied (the cache is stale and
    // the document dirty), 2 cancelled, 3 failed with `errorInfo` (also before Initialize).
    virtual RWStatus ShowCFDialog(ErrorInfoPtr& errorInfo);

    bool CacheValid() const { return cacheValid_; }

private:
    CRWDocument* document_ = nullptr;  // the document owns its state
    bool cacheValid_ = false;
};

}  // namespace rw
