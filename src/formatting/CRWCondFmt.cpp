#include "formatting/CRWCondFmt.h"

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "dialogs/RWDialogs.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWCondFmt";
}

void CRWCondFmt::Initialize(CRWDocument& document, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        return RWStatus::Done;
    });
}

RWStatus CRWCondFmt::ShowCFDialog(ErrorInfoPtr& errorInfo) {
    RWStatus status = RWStatus::Failed;
    RunTraced(kClass, "ShowCFDialog", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        const RWStatus shown = RWDialogs().ShowCondFormattingDialog(*document_, errorInfo);
        if (shown == RWStatus::Done) {
            InvalidateCache();
            document_->SetIsDirty(true);
        }
        return shown;
    });
    return status;
}

}  // namespace rw
