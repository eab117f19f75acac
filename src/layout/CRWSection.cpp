#include "layout/CRWSection.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/RWXMLWriter.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "layout/CRWGroup.h"

namespace rw {

namespace {
constexpr const char* kClass = "CRWSection";
}

void CRWSection::Construct(CRWDocument& document, const std::string& id, RWSectionType sectionType,
                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        sectionType_ = sectionType;
        return RWStatus::Done;
    });
}

std::shared_ptr<CRWGroup> CRWSection::Group() {
    if (!document_) return nullptr;
    const auto& storage = RWRequire(document_->Storage(), "object registry");
    return std::dynamic_pointer_cast<CRWGroup>(storage->GetParent(id_));
}

// Subsections lie side by side only in bands of a body or a group level that says so; the flag
// comes with them.
bool CRWSection::RenderHorizontally() { return false; }

void CRWSection::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] { return RWStatus::Done; });
}

// A section that is expanded and visible writes an empty "eP".
void CRWSection::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "SaveToXML", errorInfo, status, [&] {
        return RWXMLWriter(buffer, errorInfo)
            .Text("<eSe")
            .Attribute("aID", id_)
            .Attribute("aS", static_cast<int32_t>(sectionType_))
            .Text("><eP/></eSe>")
            .Status();
    });
}

RWSectionType CRWSection::SectionType() { return sectionType_; }

void CRWSection::Terminate(TerminateMode) {}

}  // namespace rw
