#pragma once

#include <memory>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/RWStatus.h"

namespace rw {

class CRWDocument;
class IRWFieldContainer;

// Walks every field of a container, the fields inside its panels and panel stacks included.
// Current is the field as IRWField. Until the field store fills it in, it yields nothing.
class CRWFieldContainerIterator : public IZEPIterator {
public:
    // Prepares the walk. Status 3 with `errorInfo` for a null container.
    void Initialize(CRWDocument& document, const std::shared_ptr<IRWFieldContainer>& container,
                    ErrorInfoPtr& errorInfo, RWStatus& status);
    UnknownPtr Current() override { return nullptr; }
    bool MoveNext() override { return false; }
    void Reset() override {}

private:
    CRWDocument* document_ = nullptr;
    std::shared_ptr<IRWFieldContainer> container_;
};

}  // namespace rw
