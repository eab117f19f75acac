#include "core/CRWDocument.h"

#include <limits>

#include "core/CRWDocumentFace.h"
#include "core/CRWNameManager.h"
#include "core/CRWStorage.h"
#include "core/RWRuntime.h"
#include "core/modRWErrorTrap.h"
#include "fields/CRWFieldsCollection.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWSection.h"
#include "layout/RWSectionType.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWManipulatorDocument.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDocument";

// Makes one part and keeps it only when its construction succeeds; false stops the chain.
template <class Part, class Init>
bool ConstructPart(std::shared_ptr<Part>& member, ErrorInfoPtr& errorInfo, Init&& init) {
    auto part = std::make_shared<Part>();
    RWStatus status = RWStatus::Failed;
    init(*part, errorInfo, status);
    if (status == RWStatus::Failed) return false;
    member = std::move(part);
    return true;
}

// A part whose construction is its Initialize with the document.
template <class Part>
bool InitializePart(std::shared_ptr<Part>& member, CRWDocument& document, ErrorInfoPtr& errorInfo) {
    return ConstructPart(member, errorInfo, [&](Part& part, ErrorInfoPtr& info, RWStatus& status) {
        part.Initialize(document, info, status);
    });
}

}  // namespace

CRWDocument::CRWDocument() : runtime_(RWRuntime::Current()) {}

CRWDocument::~CRWDocument() { Terminate(); }

std::shared_ptr<CRWDocument> CRWDocument::Create() {
    return std::shared_ptr<CRWDocument>(new CRWDocument());
}

void CRWDocument::Construct(const UnknownPtr& parent, ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "Construct", errorInfo, status, [&] {
        id_ = NextID();
        // The parts in the order later ones rely on; the first that fails ends construction.
        if (!ConstructPart(storage_, errorInfo,
                           [&](CRWStorage& part, ErrorInfoPtr& info, RWStatus& partStatus) {
                               part.Construct(*this, info, partStatus);
                           }) ||
            !ConstructPart(nameManager_, errorInfo,
                           [&](CRWNameManager& part, ErrorInfoPtr& info, RWStatus& partStatus) {
                               part.Initialize(*this, info, partStatus);
                           })) {
            return RWStatus::Failed;
        }
        if (!ConstructPart(documentManipulator_, errorInfo,
                           [&](CRWDocumentManipulator& part, ErrorInfoPtr& info, RWStatus& partStatus) {
                               part.Initialize(std::make_shared<CRWManipulatorDocument>(*this), info,
                                               partStatus);
                           })) {
            return RWStatus::Failed;
        }
        if (!InitializePart(observers_, *this, errorInfo)) return RWStatus::Failed;
        parent_ = parent;
        if (!InitializePart(undoStack_, *this, errorInfo)) return RWStatus::Failed;
        return RWStatus::Done;
    });
}

std::string CRWDocument::NextID() {
    if (idCounter_ == std::numeric_limits<int32_t>::max()) {
        throw RWError(errors::Overflow, "Overflow");
    }
    return "R" + std::to_string(++idCounter_);
}

void CRWDocument::GetFieldsCollection(std::shared_ptr<CRWFieldsCollection>& collection,
                                      ErrorInfoPtr& errorInfo, RWStatus& status) {
    RunTraced(kClass, "GetFieldsCollection", errorInfo, status, [&] {
        auto made = std::make_shared<CRWFieldsCollection>();
        RWStatus initialized = RWStatus::Failed;
        made->Initialize(shared_from_this(), errorInfo, initialized);
        collection = std::move(made);
        return initialized;
    });
}

std::shared_ptr<CRWLayouts> CRWDocument::Layouts() {
    if (!storage_) return nullptr;
    auto children = storage_->GetChildren(id_);
    while (children->MoveNext()) {
        auto child = QueryInterface<IRWObject>(children->Current());
        if (child && child->ObjectType() == RWObjectType::Layouts) {
            return std::dynamic_pointer_cast<CRWLayouts>(child);
        }
    }
    return nullptr;
}

// The clean-up of the definition that the first access prepares comes with the document's load.
std::shared_ptr<CRWDocumentManipulator> CRWDocument::DocumentManipulator(bool) {
    return documentManipulator_;
}

std::shared_ptr<CRWSection> CRWDocument::PageFooter() {
    return storage_ ? storage_->FindSection(id_, RWSectionType::PageFooter) : nullptr;
}

std::shared_ptr<CRWSection> CRWDocument::PageHeader() {
    return storage_ ? storage_->FindSection(id_, RWSectionType::PageHeader) : nullptr;
}

std::shared_ptr<CRWDocumentFace> CRWDocument::Face() {
    auto face = face_.lock();
    if (!face) {
        face = std::make_shared<CRWDocumentFace>(shared_from_this());
        face_ = face;
    }
    return face;
}

// Parts are torn down in an order where each still finds what it relies on; one that fails does
// not keep the others from going, so that a broken part never leaks the rest of the document.
void CRWDocument::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    const auto step = [](auto&& body) {
        ReportAndSwallow(kClass, "Terminate", 0, [&] {
            body();
            return 0;
        });
    };
    constexpr auto mode = TerminateMode::WholeDocument;
    step([&] {
        if (auto layouts = Layouts()) layouts->Terminate(mode);
    });
    step([&] {
        if (documentManipulator_) documentManipulator_->Terminate(mode);
    });
    step([&] {
        if (observers_) observers_->Terminate();
    });
    step([&] {
        if (auto footer = PageFooter()) footer->Terminate(mode);
    });
    step([&] {
        if (auto header = PageHeader()) header->Terminate(mode);
    });
    step([&] {
        if (undoStack_) undoStack_->Terminate(mode);
    });
    step([&] {
        if (storage_) storage_->Terminate(mode);
    });
    ReleaseParts();
}

void CRWDocument::ReleaseParts() {
    condFmt_.reset();
    datasets_.reset();
    defaults_.reset();
    documentDefinition_.reset();
    documentInstance_.reset();
    session_.reset();
    gridGraphTargets_.reset();
    documentManipulator_.reset();
    nameManager_.reset();
    observers_.reset();
    properties_.reset();
    references_.reset();
    parent_.reset();
    selection_.reset();
    storage_.reset();
    undoStack_.reset();
    widgets_.reset();
}

}  // namespace rw
