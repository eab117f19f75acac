#pragma once

#include <string>
#include <vector>

#include "core/TerminateMode.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;

// The grid/graph target list: which grid/graphs a selector drives, kept as two setting lists.
class CRWGridGraphTargets : public virtual IUnknown {
public:
    // Keeps the document and starts both lists empty. Status 3 with `errorInfo` on failure.
    void Construct(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status);
    // Releases the document and the lists. Never raises.
    void Terminate(TerminateMode mode);

private:
    CRWDocument* document_ = nullptr;  // the document owns its target list
    std::vector<std::string> sources_;
    std::vector<std::string> targets_;
};

}  // namespace rw
