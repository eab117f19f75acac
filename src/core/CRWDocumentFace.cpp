#include "core/CRWDocumentFace.h"

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/CRWStringConcatenator.h"
#include "core/IRWHostFaced.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "data/CRWDatasets.h"
#include "data/CRWDatasetsFace.h"
#include "dialogs/modRWFormatDlg.h"
#include "dialogs/modRWPropertiesDlg.h"
#include "editing/CRWDocumentSelection.h"
#include "fields/CRWFieldsCollection.h"
#include "platform/com/ServiceCall.h"
#include "reportwriting/IZEPRWFieldsCollection.h"
#include "fields/gridgraph/CRWGridGraphTargets.h"
#include "fields/gridgraph/CRWWidgets.h"
#include "reportwriting/IZEPRWWidgets.h"
#include "formatting/CRWCondFmt.h"
#include "formatting/CRWDefaults.h"
#include "formatting/CRWDocumentProperties.h"
#include "layout/CRWLayouts.h"
#include "layout/CRWLayoutsFace.h"
#include "properties/modRWProperties.h"
#include "reportwriting/IZEPRWDefaults.h"
#include "reportwriting/IZEPRWDocumentProperties.h"
#include "reportwriting/IZEPRWSelection.h"
#include "reportwriting/IZEPRWUndoStack.h"
#include "reportwriting/server/IServerSession.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/RWHostEdit.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

namespace {

constexpr int32_t kAllFormattingTabs = 4095;

// A re-raising member over a CanShow operation, which only ever turns its result true.
template <class Call>
bool CanShow(Call&& call) {
    bool result = false;
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { call(result, errorInfo, status); });
    return result;
}

}  // namespace

CRWDocumentFace::CRWDocumentFace(std::shared_ptr<CRWDocument> document)
    : document_(std::move(document)) {}

// ---- Re-raised ----

bool CRWDocumentFace::CanShowCondFormattingDialog(bool forSelection) {
    return CanShow([&](bool& result, ErrorInfoPtr& errorInfo, RWStatus& status) {
        document_->CanShowCondFormattingDialog(forSelection, result, errorInfo, status);
    });
}

bool CRWDocumentFace::CanShowFormattingDialog() {
    return CanShow([&](bool& result, ErrorInfoPtr& errorInfo, RWStatus& status) {
        document_->CanShowFormattingDialog(result, errorInfo, status);
    });
}

bool CRWDocumentFace::CanShowPropertiesDialog() {
    return CanShow([&](bool& result, ErrorInfoPtr& errorInfo, RWStatus& status) {
        document_->CanShowPropertiesDialog(result, errorInfo, status);
    });
}

bool CRWDocumentFace::CanShowViewFilterDialog(bool forSelection) {
    return CanShow([&](bool& result, ErrorInfoPtr& errorInfo, RWStatus& status) {
        document_->CanShowViewFilterDialog(forSelection, result, errorInfo, status);
    });
}

// The host asks before offering the dialog; a question that cannot be answered is a no.
bool CRWDocumentFace::CanShowPickDatasetDialog(const Variant&) {
    bool result = false;
    ErrorInfoPtr errorInfo;
    RWStatus status = RWStatus::Failed;
    document_->CanShowPickDatasetDialog(result, errorInfo, status);
    return status != RWStatus::Failed && result;
}

UnknownPtr CRWDocumentFace::NewRWFieldsCollection() {
    std::shared_ptr<CRWFieldsCollection> collection;
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
        document_->GetFieldsCollection(collection, errorInfo, status);
    });
    return collection->Face();
}

int32_t CRWDocumentFace::Save(const Variant&) {
    HostPlain(ServiceCall::RefuseCallInside);
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { document_->Save(errorInfo, status); });
    return 0;
}

std::string CRWDocumentFace::SaveToXML() {
    std::shared_ptr<CRWStringConcatenator> buffer;
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { document_->SaveToXML(buffer, errorInfo, status); });
    return buffer ? buffer->TakeString() : std::string();
}

// ---- Status results ----

void CRWDocumentFace::Load(const std::shared_ptr<IServerSession>& session,
                           const std::shared_ptr<IDocumentDefinition2>& definition, bool loadPreferences,
                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    status = Trapped("CRWDocument", "IZEPRWDocument_Load", errorInfo, [&] {
        ServiceCall::RefuseCallInside();
        RWStatus loaded = RWStatus::Failed;
        document_->Load(session, definition, loadPreferences, errorInfo, loaded);
        return loaded == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done;
    });
}

RWStatus CRWDocumentFace::ShowCondFormattingDialog(ErrorInfoPtr& errorInfo) {
    return RWHostEditStatus(document_.get(), errorInfo, [&] {
        return Trapped("CRWDocument", "IZEPRWDocument_ShowCondFormattingDialog", errorInfo, [&] {
            return RWRequire(document_->CondFmt(), "conditional formatting")->ShowCFDialog(errorInfo);
        });
    });
}

RWStatus CRWDocumentFace::ShowDocumentPropertiesDialog(ErrorInfoPtr& errorInfo) {
    return ShowDocumentPropertiesDialog2({}, errorInfo);
}

RWStatus CRWDocumentFace::ShowDocumentPropertiesDialog2(const std::string& caption, ErrorInfoPtr& errorInfo) {
    return RWHostEditStatus(document_.get(), errorInfo, [&] {
        return RWShowPropertiesDialog(*document_, caption, RWPropertiesDialogMode::Document, errorInfo);
    });
}

RWStatus CRWDocumentFace::ShowFormattingDialog(ErrorInfoPtr& errorInfo) {
    return ShowFormattingDialog3(kAllFormattingTabs, {}, errorInfo);
}

RWStatus CRWDocumentFace::ShowFormattingDialog2(int32_t tabMask, ErrorInfoPtr& errorInfo) {
    return ShowFormattingDialog3(tabMask, {}, errorInfo);
}

RWStatus CRWDocumentFace::ShowFormattingDialog3(int32_t tabMask, const std::string& caption,
                                                ErrorInfoPtr& errorInfo) {
    return RWHostEditStatus(document_.get(), errorInfo,
                            [&] { return RWShowFormattingDialog(*document_, tabMask, caption, errorInfo); });
}

RWStatus CRWDocumentFace::ShowPickDatasetDialog(ErrorInfoPtr& errorInfo) {
    return RWHostEditStatus(document_.get(), errorInfo, [&] { return document_->ShowPickDatasetDialog(errorInfo); });
}

RWStatus CRWDocumentFace::ShowPropertiesDialog(ErrorInfoPtr& errorInfo) {
    return ShowPropertiesDialog2({}, errorInfo);
}

RWStatus CRWDocumentFace::ShowPropertiesDialog2(const std::string& caption, ErrorInfoPtr& errorInfo) {
    return RWHostEditStatus(document_.get(), errorInfo, [&] {
        return RWShowPropertiesDialog(*document_, caption, RWPropertiesDialogMode::Selection, errorInfo);
    });
}

RWStatus CRWDocumentFace::ShowViewFilterDialog(bool flag, ErrorInfoPtr& errorInfo) {
    return RWHostEditStatus(document_.get(), errorInfo,
                            [&] { return document_->ShowViewFilterDialog(flag, errorInfo); });
}

// ---- Plain ----

UnknownPtr CRWDocumentFace::Datasets() {
    const auto& datasets = document_->Datasets();
    return datasets ? UnknownPtr(datasets->Face()) : nullptr;
}

UnknownPtr CRWDocumentFace::Defaults() {
    const auto& defaults = document_->Defaults();
    return defaults ? UnknownPtr(defaults->Face()) : nullptr;
}

std::shared_ptr<IDocumentDefinition> CRWDocumentFace::VKBDocumentDefinition() {
    return document_->VKBDocumentDefinition();
}

std::shared_ptr<IDocumentInstance> CRWDocumentFace::VKBDocumentInstance() {
    return document_->VKBDocumentInstance();
}

void CRWDocumentFace::SetVKBDocumentInstance(const UnknownPtr& instance) {
    HostPlain(ServiceCall::RefuseCallInside);
    document_->SetVKBDocumentInstance(QueryInterface<IDocumentInstance>(instance));
}

std::shared_ptr<IServerSession> CRWDocumentFace::VKBSession() { return document_->VKBSession(); }

// The registry holds model objects: the document, registered as itself, is seen through this
// face, every other object through its own. Of those faces only a field's, a group level's, a
// layout's, a section's and a strip's are host-visible objects.
std::shared_ptr<IZEPRWObject> CRWDocumentFace::FindObject(const std::string& id) {
    const auto& storage = document_->Storage();
    const auto object = storage ? storage->GetObject(id) : nullptr;
    if (!object) return nullptr;
    if (object.get() == static_cast<IRWObject*>(document_.get())) return document_->Face();
    auto visible = RWHasHostFace(object) ? QueryInterface<IZEPRWObject>(RWHostFace(object)) : nullptr;
    if (!visible) throw ComError(errors::TypeMismatch, "Object " + id + " is not visible to the host");
    return visible;
}

std::string CRWDocumentFace::GetPropertyName(int32_t propertyId) { return RWGetPropertyName(propertyId); }

UnknownPtr CRWDocumentFace::GridGraphTargets() { return document_->GridGraphTargets(); }

std::string CRWDocumentFace::ID() { return document_->ID(); }

bool CRWDocumentFace::IsDirty() { return document_->IsDirty(); }

void CRWDocumentFace::SetIsDirty(bool dirty) {
    HostPlain(ServiceCall::RefuseCallInside);
    document_->SetIsDirty(dirty);
}

UnknownPtr CRWDocumentFace::Layouts() {
    const auto layouts = document_->Layouts();
    return layouts ? UnknownPtr(layouts->Face()) : nullptr;
}

double CRWDocumentFace::MaxSubsectionHeight() { return document_->MaxSubsectionHeight(); }

double CRWDocumentFace::MaxWidth() { return document_->MaxWidth(); }

std::shared_ptr<IZEPObservable> CRWDocumentFace::Observable() { return document_->Face(); }

UnknownPtr CRWDocumentFace::Properties() {
    const auto& properties = document_->Properties();
    return properties ? UnknownPtr(properties->Face()) : nullptr;
}

UnknownPtr CRWDocumentFace::Selection() {
    const auto& selection = document_->Selection();
    return selection ? UnknownPtr(selection->Face()) : nullptr;
}

void CRWDocumentFace::Terminate() {
    HostPlain(ServiceCall::RefuseCallInside);
    // Asked by a handler while a call works on the document, the end waits for that call.
    if (!document_->CallGrounds().EndWhenDone()) document_->Terminate();
}

std::shared_ptr<IZEPRWUndoStack> CRWDocumentFace::UndoStack() {
    const auto& undoStack = document_->UndoStack();
    return undoStack ? undoStack->Face() : nullptr;
}

UnknownPtr CRWDocumentFace::Widgets() {
    const auto widgets = std::dynamic_pointer_cast<CRWWidgets>(document_->Widgets());
    return widgets ? widgets->Face() : nullptr;
}

// ---- IZEPObservable ----

bool CRWDocumentFace::Equals(const UnknownPtr& other) {
    if (const auto face = QueryInterface<CRWDocumentFace>(other)) return face->Document() == document_;
    return QueryInterface<CRWDocument>(other) == document_;
}

void CRWDocumentFace::Register(const std::shared_ptr<IObserver>& observer, int32_t registration) {
    HostPlain([&] { RWRequire(document_->Observers(), "observers")->Register(observer, registration); });
}

void CRWDocumentFace::Unregister(int32_t registration) {
    HostPlain([&] { RWRequire(document_->Observers(), "observers")->Unregister(registration); });
}

}  // namespace rw
