#include "fields/panels/CRWSelectorTargetsFace.h"

#include "core/modRWErrorTrap.h"
#include "fields/panels/CRWSelectorTargets.h"

namespace rw {

void CRWSelectorTargetsFace::Add(const std::string& targetID) {
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { targets_->Add(targetID, true, errorInfo, status); });
}

void CRWSelectorTargetsFace::Clear() {
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { targets_->Clear(errorInfo, status); });
}

int32_t CRWSelectorTargetsFace::Count() {
    return HostPlain([&] { return targets_->Count(); });
}

bool CRWSelectorTargetsFace::Exists(const std::string& targetID) {
    return HostPlain([&] { return targets_->Exists(targetID); });
}

std::shared_ptr<IZEPIterator> CRWSelectorTargetsFace::GetIterator() {
    std::shared_ptr<IZEPIterator> iterator;
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { targets_->GetIterator(iterator, errorInfo, status); });
    return iterator;
}

void CRWSelectorTargetsFace::Remove(const std::string& targetID) {
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { targets_->Remove(targetID, true, errorInfo, status); });
}

std::string CRWSelectorTargetsFace::Text() {
    return HostPlain([&] { return targets_->Text(); });
}

}  // namespace rw
