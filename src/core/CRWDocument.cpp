#include "core/CRWDocument.h"

#include "core/CRWDocumentFace.h"
#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWDocument";
}

CRWDocument::CRWDocument() : runtime_(RWRuntime::Current()) {}

CRWDocument::~CRWDocument() { Terminate(); }

std::shared_ptr<CRWDocument> CRWDocument::Create() {
    return std::shared_ptr<CRWDocument>(new CRWDocument());
}

void CRWDocument::Construct(const UnknownPtr& parent, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        parent_ = parent;
        id_ = NextID();
        return RWStatus::Done;
    });
}

std::string CRWDocument::NextID() { return "R" + std::to_string(++lastId_); }

std::shared_ptr<CRWDocumentFace> CRWDocument::Face() {
    auto face = face_.lock();
    if (!face) {
        face = std::make_shared<CRWDocumentFace>(shared_from_this());
        face_ = face;
    }
    return face;
}

void CRWDocument::Terminate() {
    if (terminated_) return;
    terminated_ = true;
}

}  // namespace rw
