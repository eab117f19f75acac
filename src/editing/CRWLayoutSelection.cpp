#include "editing/CRWLayoutSelection.h"

#include "core/CRWDocument.h"
#include "core/modRWErrorTrap.h"
#include "layout/CRWSubsection.h"
#include "tracking/CRWDocumentObservers.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutSelection";

}  // namespace

void CRWLayoutSelection::Initialize(CRWDocument& document, CRWLayout&, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        return RWStatus::Done;
    });
}

std::shared_ptr<CRWSubsection> CRWLayoutSelection::SelectedSubsection() {
    return mode_ == RWSelectionMode::Subsection ? subsection_.lock() : nullptr;
}

RWStatus CRWLayoutSelection::SelectNothing(ErrorInfoPtr& errorInfo) {
    mode_ = RWSelectionMode::None;
    subsection_.reset();
    if (!document_) throw RWError::MissingObject("document");
    RWStatus told = RWStatus::Failed;
    RWRequire(document_->Observers(), "observers")->OnChangeSelection(errorInfo, told);
    return told;
}

void CRWLayoutSelection::Clear(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Clear", errorInfo, status, [&] { return SelectNothing(errorInfo); });
}

void CRWLayoutSelection::DeselectSubsection(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "DeselectSubsection", errorInfo, status, [&] {
        return mode_ == RWSelectionMode::Subsection ? SelectNothing(errorInfo) : RWStatus::Done;
    });
}

void CRWLayoutSelection::SelectSubsection(const std::shared_ptr<CRWSubsection>& subsection) {
    mode_ = subsection ? RWSelectionMode::Subsection : RWSelectionMode::None;
    subsection_ = subsection;
}

void CRWLayoutSelection::Terminate() {
    mode_ = RWSelectionMode::None;
    subsection_.reset();
    document_ = nullptr;
}

}  // namespace rw
