#include "formatting/CRWLayoutProperties.h"

#include "core/CRWDocument.h"
#include "core/CRWNameManager.h"
#include "core/CRWStringConcatenator.h"
#include "core/modRWCalls.h"
#include "core/modRWErrorTrap.h"
#include "layout/CRWLayout.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayoutProperties";
constexpr int32_t kName = 87;

}  // namespace

void CRWLayoutProperties::Initialize(CRWDocument& document, CRWLayout& layout, ErrorInfoPtr& errorInfo,
                                     RWStatus& status) {
    RunTraced(kClass, "Initialize", errorInfo, status, [&] {
        document_ = &document;
        layout_ = &layout;
        useMasterPageHeaderFooter_ = true;
        return RWStatus::Done;
    });
}

void CRWLayoutProperties::SetName(const std::string& name) {
    ReportAndSwallow(kClass, "Name", 0, [&] {
        if (!document_ || !layout_) throw RWError::MissingObject("layout");
        const std::string old = name_;
        if (name.empty()) {
            if (!old.empty()) return 0;
            const auto& names = document_->NameManager();
            name_ = names ? names->GetLayoutName() : std::string();
            if (names) names->NoteLayoutRenamed(old, name_);
            return 0;
        }
        if (name == old) return 0;
        name_ = name;
        if (const auto& names = document_->NameManager()) names->NoteLayoutRenamed(old, name_);
        if (document_->Observers())
            RWCallIgnoringStatus(*document_->Observers(), &CRWDocumentObservers::OnChangeLayoutProp, layout_->ID(), kName);
        if (document_->UndoStack())
            document_->UndoStack()->LogCmdLayoutProperty(layout_->ID(), kName, Variant(old), Variant(name_));
        return 0;
    });
}

// A letter page less the usual margins, until the page setup is read (the layout's formatting
// computes it from the page, the margins and the borders).
double CRWLayoutProperties::PrintableWidth() { return 8.5 - (0.75 + 0.75); }

void CRWLayoutProperties::Load(const std::shared_ptr<IServerObject>&, const std::shared_ptr<IServerObject>&,
                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] { return RWStatus::Done; });
}

void CRWLayoutProperties::Save(const std::shared_ptr<IServerObject>&, const std::shared_ptr<IServerObject>&,
                               ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] { return RWStatus::Done; });
}

void CRWLayoutProperties::SaveToXML(CRWStringConcatenator& buffer, ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped(kClass, "SaveToXML", errorInfo, [&] {
        RWStatus appended = RWStatus::Failed;
        buffer.Append("<eP/>", errorInfo, appended);
        return appended;
    });
}

void CRWLayoutProperties::Terminate(TerminateMode) {
    document_ = nullptr;
    layout_ = nullptr;
}

}  // namespace rw
