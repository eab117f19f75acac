#include "editing/CRWDocumentSelection.h"

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWLayoutSelection.h"
#include "layout/CRWLayout.h"
#include "tracking/CRWDocumentManipulator.h"

namespace rw {

void CRWDocumentSelection::Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced("CRWDocumentSelection", "Initialize", errorInfo, status, [&] {
        document_ = &document;
        return RWStatus::Done;
    });
}

RWSelectionMode CRWDocumentSelection::Mode() {
    return RWRequire(RWRequire(CurrentLayout(), "current layout")->Selection(), "layout selection")->Mode();
}

void CRWDocumentSelection::ExecuteCmdToggleAllCondFormatting(bool flag) {
    if (!document_) throw RWError::MissingObject("document");
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    RWRequire(document_->DocumentManipulator(false), "document manipulator")
        ->ManipHideDocumentThresholds(!flag, errorInfo, status);
    if (status == RWStatus::Failed) RWRaiseError(errorInfo);
}

void CRWDocumentSelection::Terminate(TerminateMode) {
    currentLayout_.reset();
    document_ = nullptr;
}

}  // namespace rw
