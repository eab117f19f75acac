#include "layout/CRWLayouts.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "layout/CRWLayout.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWLayouts";

[[noreturn]] void NotYet(const char* what) {
    throw RWError(errors::InvalidProcedureCall, std::string("Layouts cannot be ") + what + " yet");
}

}  // namespace

void CRWLayouts::Construct(CRWDocument& document, const std::string& id, ErrorInfoPtr& errorInfo,
                           RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        id_ = id.empty() ? document.NextID() : id;
        document_ = &document;
        return RWStatus::Done;
    });
}

std::shared_ptr<IZEPIterator> CRWLayouts::GetIterator() {
    if (!document_) throw RWError::MissingObject("document");
    return RWRequire(document_->Storage(), "object registry")->GetChildren(id_);
}

template <class Body>
void CRWLayouts::ForEachLayout(Body&& body) {
    const auto layouts = GetIterator();
    while (layouts->MoveNext()) body(*RWRequire(QueryInterface<CRWLayout>(layouts->Current()), "layout"));
}

void CRWLayouts::Import(const std::string&, const UnknownPtr&, std::shared_ptr<CRWLayout>&,
                        ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Import", errorInfo, status, [&]() -> RWStatus { NotYet("imported"); });
}

void CRWLayouts::Insert(const std::string&, const std::shared_ptr<CRWLayout>&, ErrorInfoPtr& errorInfo,
                        RWStatus& status) {
    RunTraced(kClass, "Insert", errorInfo, status, [&]() -> RWStatus { NotYet("inserted"); });
}

// The layouts are read from the definition's trees by the layout tree; the least list holds none.
void CRWLayouts::Load(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Load", errorInfo, status, [&] {
        if (!document_) throw RWError::MissingObject("document");
        return RWStatus::Done;
    });
}

void CRWLayouts::Remove(const std::string&, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Remove", errorInfo, status, [&]() -> RWStatus { NotYet("removed"); });
}

void CRWLayouts::Save(ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Save", errorInfo, status, [&] {
        RWStatus saved = RWStatus::Done;
        ForEachLayout([&](CRWLayout& layout) {
            if (saved != RWStatus::Failed) layout.Save(errorInfo, saved);
        });
        return saved;
    });
}

void CRWLayouts::Terminate(TerminateMode mode) {
    if (document_ && document_->Storage()) {
        ForEachLayout([&](CRWLayout& layout) { layout.Terminate(mode); });
    }
    document_ = nullptr;  // the host may hold this list longer than the document lives
}

}  // namespace rw
