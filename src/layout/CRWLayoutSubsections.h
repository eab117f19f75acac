#pragma once

#include <memory>

#include "layout/CRWLayoutSubsectionsIterator.h"
#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/RWStatus.h"

namespace rw {

// A layout's subsections in band order: those of the page header and footer in use, of the
// report header and footer and of the group and detail sections. A section that is not visible
// lists none, unless it is one of the document's own page sections.
class CRWLayoutSubsections : public virtual IUnknown {
public:
    // A new iterator over the list. Status 3 with `errorInfo` when it cannot be made.
    virtual void GetIterator(std::shared_ptr<CRWLayoutSubsectionsIterator>& iterator,
                             ErrorInfoPtr& errorInfo, RWStatus& status) = 0;
};

}  // namespace rw
