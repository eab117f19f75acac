/*
 * Passes the host's calls on to the document it stands for, turning the document's
 * error-and-status results into the form each member promises the host. A call goes through the
 * door, which hands out the document or refuses, and then runs a small body on it. Plain carries
 * the members that raise their failures, while Answered and Load give refusals back as a status
 * with its error. Parts of the document are mostly handed out as their own faces, and a part that
 * does not exist comes out as null. Terminate is routed differently, because it may be asked for
 * from inside another call and then has to wait for that call to finish.
 */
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

// The low twelve bits set, passed as the tab mask when the host asks for the formatting dialog
// without naming tabs.
constexpr int32_t kAllFormattingTabs = 4095;

// A re-raising member over a CanShow operation, which only ever turns its result true.
template <class Call>
bool CanShow(Call&& call) {
    // Must start false: the operation leaves the value alone when the dialog may not be shown, so
    // this initial value is the "no" the host receives. A failed status is raised instead, so a
    // false from here means the question was really answered.
    bool result = false;
    HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { call(result, errorInfo, status); });
    return result;
}

}  // namespace

// The pointer is moved into the doorway, which becomes this face's share in the document's
// ownership; members reach the document through Enter rather than through a field here.
CRWDocumentFace::CRWDocumentFace(std::shared_ptr<CRWDocument> document) : RWDoorway(std::move(document)) {}

// The return type is deduced from the body, so this definition has to stand before the members
// that use it. Deduction also drops references: a body that returns one of the document's const
// shared_ptr accessors gives the host its own copy.
template <class Body>
auto CRWDocumentFace::Plain(Body&& body) {
    // HostPlain is outermost so that a refusal raised by Enter passes through it just as a failure
    // of the body does.
    return HostPlain([&] {
        return Enter([&](CRWDocument& document) {
            // Marks the document as in use until the body has returned. If a handler run during
            // Save asks for Terminate, the parts Save is working on stay in place until this hold
            // is gone.
            const RWCallGrounds::Held onGround(&document, {});
            return body(document);
        });
    });
}

// The body reports through the same errorInfo that the caller passed in, so a member's lambda
// captures it by reference and both routes, refusal and failed body, fill one object.
template <class Body>
RWStatus CRWDocumentFace::Answered(ErrorInfoPtr& errorInfo, Body&& body) {
    // The try surrounds Enter because a refusal is raised before the body starts, where
    // RWHostEditStatus cannot turn it into a status.
    try {
        return Enter([&](CRWDocument& document) {
            return RWHostEditStatus(&document, errorInfo, [&] { return body(document); });
        });
    } catch (const RWError& refused) {
        errorInfo = ErrorInfo::From(refused);
        return RWStatus::Failed;
    }
}

// ---- Re-raised ----

bool CRWDocumentFace::CanShowCondFormattingDialog(bool forSelection) {
    // Two layers with separate work: Plain enters the door and holds the document, CanShow turns
    // the result and status pair into a bool or a raised error. Before Load there is no current
    // layout, so this raises 91 rather than answering false.
    return Plain([&](CRWDocument& document) {
        return CanShow([&](bool& result, ErrorInfoPtr& errorInfo, RWStatus& status) {
            document.CanShowCondFormattingDialog(forSelection, result, errorInfo, status);
        });
    });
}

bool CRWDocumentFace::CanShowFormattingDialog() {
    return Plain([&](CRWDocument& document) {
        return CanShow([&](bool& result, ErrorInfoPtr& errorInfo, RWStatus& status) {
            document.CanShowFormattingDialog(result, errorInfo, status);
        });
    });
}

bool CRWDocumentFace::CanShowPropertiesDialog() {
    return Plain([&](CRWDocument& document) {
        return CanShow([&](bool& result, ErrorInfoPtr& errorInfo, RWStatus& status) {
            document.CanShowPropertiesDialog(result, errorInfo, status);
        });
    });
}

bool CRWDocumentFace::CanShowViewFilterDialog(bool forSelection) {
    return Plain([&](CRWDocument& document) {
        return CanShow([&](bool& result, ErrorInfoPtr& errorInfo, RWStatus& status) {
            document.CanShowViewFilterDialog(forSelection, result, errorInfo, status);
        });
    });
}

// The host asks before offering the dialog; a question that cannot be answered is a no. A call the
// door refuses is raised: the host learns it was not asked.
bool CRWDocumentFace::CanShowPickDatasetDialog(const Variant&) {
    // Does not use CanShow, since that would raise a failed status. Before Load the operation
    // fails with 91 and the host gets false here, where the other CanShow members raise. The error
    // information is dropped.
    return Plain([&](CRWDocument& document) {
        bool result = false;
        ErrorInfoPtr errorInfo;
        // Starting from Failed means that a status left unset also counts as a no.
        RWStatus status = RWStatus::Failed;
        document.CanShowPickDatasetDialog(result, errorInfo, status);
        return status != RWStatus::Failed && result;
    });
}

UnknownPtr CRWDocumentFace::NewRWFieldsCollection() {
    return Plain([&](CRWDocument& document) -> UnknownPtr {
        std::shared_ptr<CRWFieldsCollection> collection;
        // HostCall raises on a failed status, so the line after it can use the collection without
        // a null check. Each call makes a new, empty collection.
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) {
            document.GetFieldsCollection(collection, errorInfo, status);
        });
        return collection->Face();
    });
}

int32_t CRWDocumentFace::Save(const Variant&) {
    return Plain([&](CRWDocument& document) {
        // Failures leave as raised errors, so the 0 returned below carries no information beyond
        // success.
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { document.Save(errorInfo, status); });
        return 0;
    });
}

std::string CRWDocumentFace::SaveToXML() {
    return Plain([&](CRWDocument& document) {
        // Left null so that the document makes the builder itself. When a part fails midway the
        // text appended so far is discarded with this local, and the host gets the error instead
        // of a partial document.
        std::shared_ptr<CRWStringConcatenator> buffer;
        HostCall([&](ErrorInfoPtr& errorInfo, RWStatus& status) { document.SaveToXML(buffer, errorInfo, status); });
        return buffer ? buffer->TakeString() : std::string();
    });
}

// ---- Status results ----

void CRWDocumentFace::Load(const std::shared_ptr<IServerSession>& session,
                           const std::shared_ptr<IDocumentDefinition2>& definition, bool loadPreferences,
                           ErrorInfoPtr& errorInfo, RWStatus& status) {
    try {
        // Does by hand what Answered does for the dialogs: it holds the document itself and runs
        // the body in Trapped, not in RWHostEditStatus.
        status = Enter([&](CRWDocument& document) {
            const RWCallGrounds::Held onGround(&document, {});
            return Trapped("CRWDocument", "IZEPRWDocument_Load", errorInfo, [&] {
                RWStatus loaded = RWStatus::Failed;
                document.Load(session, definition, loadPreferences, errorInfo, loaded);
                // Reduces the outcome to two values: anything other than Failed is reported as
                // Done. A failed load is not rolled back, and a second Load fails with 5, leaving
                // the document as it was.
                return loaded == RWStatus::Failed ? RWStatus::Failed : RWStatus::Done;
            });
        });
    } catch (const RWError& refused) {
        errorInfo = ErrorInfo::From(refused);
        status = RWStatus::Failed;
    }
}

RWStatus CRWDocumentFace::ShowCondFormattingDialog(ErrorInfoPtr& errorInfo) {
    return Answered(errorInfo, [&](CRWDocument& document) {
        return Trapped("CRWDocument", "IZEPRWDocument_ShowCondFormattingDialog", errorInfo, [&] {
            // The check for the part sits inside the trapped body, so a document whose conditional
            // formatting was released by Terminate yields an error of this call, not a null
            // dereference.
            return RWRequire(document.CondFmt(), "conditional formatting")->ShowCFDialog(errorInfo);
        });
    });
}

RWStatus CRWDocumentFace::ShowDocumentPropertiesDialog(ErrorInfoPtr& errorInfo) {
    // Forwards before entering the door, so the call is checked and held once, in the longer form.
    // The empty caption stands for none given.
    return ShowDocumentPropertiesDialog2({}, errorInfo);
}

RWStatus CRWDocumentFace::ShowDocumentPropertiesDialog2(const std::string& caption, ErrorInfoPtr& errorInfo) {
    return Answered(errorInfo, [&](CRWDocument& document) {
        // The mode is what separates this from ShowPropertiesDialog2, which calls the same
        // function with Selection.
        return RWShowPropertiesDialog(document, caption, RWPropertiesDialogMode::Document, errorInfo);
    });
}

RWStatus CRWDocumentFace::ShowFormattingDialog(ErrorInfoPtr& errorInfo) {
    return ShowFormattingDialog3(kAllFormattingTabs, {}, errorInfo);
}

RWStatus CRWDocumentFace::ShowFormattingDialog2(int32_t tabMask, ErrorInfoPtr& errorInfo) {
    // The three formatting members end in ShowFormattingDialog3: this one keeps the host's mask
    // and adds an empty caption, the shortest one supplies 4095 as well.
    return ShowFormattingDialog3(tabMask, {}, errorInfo);
}

RWStatus CRWDocumentFace::ShowFormattingDialog3(int32_t tabMask, const std::string& caption,
                                                ErrorInfoPtr& errorInfo) {
    return Answered(errorInfo, [&](CRWDocument& document) {
        return RWShowFormattingDialog(document, tabMask, caption, errorInfo);
    });
}

RWStatus CRWDocumentFace::ShowPickDatasetDialog(ErrorInfoPtr& errorInfo) {
    // The body hands on the document's own status, so cancelled (2) stays distinct from applied
    // (1) and failed (3).
    return Answered(errorInfo, [&](CRWDocument& document) { return document.ShowPickDatasetDialog(errorInfo); });
}

RWStatus CRWDocumentFace::ShowPropertiesDialog(ErrorInfoPtr& errorInfo) {
    return ShowPropertiesDialog2({}, errorInfo);
}

RWStatus CRWDocumentFace::ShowPropertiesDialog2(const std::string& caption, ErrorInfoPtr& errorInfo) {
    return Answered(errorInfo, [&](CRWDocument& document) {
        return RWShowPropertiesDialog(document, caption, RWPropertiesDialogMode::Selection, errorInfo);
    });
}

RWStatus CRWDocumentFace::ShowViewFilterDialog(bool flag, ErrorInfoPtr& errorInfo) {
    return Answered(errorInfo, [&](CRWDocument& document) { return document.ShowViewFilterDialog(flag, errorInfo); });
}

// ---- Plain ----

UnknownPtr CRWDocumentFace::Datasets() {
    return Plain([](CRWDocument& document) -> UnknownPtr {
        // Null after Terminate or when Construct stopped before this part, so it is tested before
        // its face is asked for.
        const auto& datasets = document.Datasets();
        return datasets ? UnknownPtr(datasets->Face()) : nullptr;
    });
}

UnknownPtr CRWDocumentFace::Defaults() {
    return Plain([](CRWDocument& document) -> UnknownPtr {
        const auto& defaults = document.Defaults();
        return defaults ? UnknownPtr(defaults->Face()) : nullptr;
    });
}

std::shared_ptr<IDocumentDefinition> CRWDocumentFace::VKBDocumentDefinition() {
    return Plain([](CRWDocument& document) { return document.VKBDocumentDefinition(); });
}

std::shared_ptr<IDocumentInstance> CRWDocumentFace::VKBDocumentInstance() {
    return Plain([](CRWDocument& document) { return document.VKBDocumentInstance(); });
}

void CRWDocumentFace::SetVKBDocumentInstance(const UnknownPtr& instance) {
    // An object that is not an IDocumentInstance becomes null here without an error, and a later
    // Load then makes the instance from the definition as if none had been set. Setting it matters
    // to a Load that comes afterwards.
    Plain([&](CRWDocument& document) { document.SetVKBDocumentInstance(QueryInterface<IDocumentInstance>(instance)); });
}

std::shared_ptr<IServerSession> CRWDocumentFace::VKBSession() {
    return Plain([](CRWDocument& document) { return document.VKBSession(); });
}

// The registry holds model objects: the document, registered as itself, is seen through this
// face, every other object through its own. Of those faces only a field's, a group level's, a
// layout's, a section's and a strip's are host-visible objects.
std::shared_ptr<IZEPRWObject> CRWDocumentFace::FindObject(const std::string& id) {
    // Three outcomes: null for an unknown ID or a document without a registry, a face for a
    // visible object, and a raised error for an object that exists but has no host-visible face.
    // The host can thus tell "not there" from "not for you".
    return Plain([&](CRWDocument& document) -> std::shared_ptr<IZEPRWObject> {
        const auto& storage = document.Storage();
        const auto object = storage ? storage->GetObject(id) : nullptr;
        if (!object) return nullptr;
        // The document has several base classes, so it is cast to its IRWObject part before the
        // addresses are compared. The document took the first ID, so "R1" arrives here once it is
        // registered.
        if (object.get() == static_cast<IRWObject*>(&document)) return document.Face();
        auto visible = RWHasHostFace(object) ? QueryInterface<IZEPRWObject>(RWHostFace(object)) : nullptr;
        if (!visible) throw ComError(errors::TypeMismatch, "Object " + id + " is not visible to the host");
        return visible;
    });
}

std::string CRWDocumentFace::GetPropertyName(int32_t propertyId) {
    // The lookup needs nothing from the document, but going through Plain keeps the door's check
    // on this call too.
    return Plain([&](CRWDocument&) { return RWGetPropertyName(propertyId); });
}

UnknownPtr CRWDocumentFace::GridGraphTargets() {
    // Unlike its neighbours, hands out the part itself rather than a face, so a missing part
    // passes through as null without a test.
    return Plain([](CRWDocument& document) { return document.GridGraphTargets(); });
}

std::string CRWDocumentFace::ID() {
    return Plain([](CRWDocument& document) { return document.ID(); });
}

bool CRWDocumentFace::IsDirty() {
    return Plain([](CRWDocument& document) { return document.IsDirty(); });
}

void CRWDocumentFace::SetIsDirty(bool dirty) {
    Plain([&](CRWDocument& document) { document.SetIsDirty(dirty); });
}

UnknownPtr CRWDocumentFace::Layouts() {
    return Plain([](CRWDocument& document) -> UnknownPtr {
        const auto layouts = document.Layouts();
        return layouts ? UnknownPtr(layouts->Face()) : nullptr;
    });
}

int32_t CRWDocumentFace::LoadFromXML(const std::string&, const Variant&) {
    return Plain([](CRWDocument&) { return 0; });
}

double CRWDocumentFace::MaxSubsectionHeight() {
    return Plain([](CRWDocument& document) { return document.MaxSubsectionHeight(); });
}

double CRWDocumentFace::MaxWidth() {
    return Plain([](CRWDocument& document) { return document.MaxWidth(); });
}

std::shared_ptr<IZEPObservable> CRWDocumentFace::Observable() {
    // The face is its own observable: Register and Unregister below, called on the object returned
    // here, go on to the document's observers.
    return Plain([](CRWDocument& document) -> std::shared_ptr<IZEPObservable> { return document.Face(); });
}

UnknownPtr CRWDocumentFace::Properties() {
    return Plain([](CRWDocument& document) -> UnknownPtr {
        const auto& properties = document.Properties();
        return properties ? UnknownPtr(properties->Face()) : nullptr;
    });
}

UnknownPtr CRWDocumentFace::Selection() {
    return Plain([](CRWDocument& document) -> UnknownPtr {
        const auto& selection = document.Selection();
        return selection ? UnknownPtr(selection->Face()) : nullptr;
    });
}

// The one member that notes no ground: asked for while a call of the host's works on the document
// (a handler's), the end waits for the last call to return.
void CRWDocumentFace::Terminate() {
    // Uses HostPlain and Enter directly because Plain would hold the document for this very call,
    // and EndWhenDone would then find a call under way even when the host asked from outside any
    // other.
    HostPlain([&] {
        Enter([](CRWDocument& document) {
            // True means the end has been put off until the running calls return, so nothing is
            // torn down now; false means no call is under way and the document ends at once.
            if (!document.CallGrounds().EndWhenDone()) document.Terminate();
        });
    });
}

std::shared_ptr<IZEPRWUndoStack> CRWDocumentFace::UndoStack() {
    return Plain([](CRWDocument& document) -> std::shared_ptr<IZEPRWUndoStack> {
        const auto& undoStack = document.UndoStack();
        return undoStack ? undoStack->Face() : nullptr;
    });
}

UnknownPtr CRWDocumentFace::Widgets() {
    return Plain([](CRWDocument& document) -> UnknownPtr {
        // The document answers with the IRWWidgets interface, which is cast back to the concrete
        // class to reach its face. Null comes out both for a missing part and for another
        // implementation of the interface.
        const auto widgets = std::dynamic_pointer_cast<CRWWidgets>(document.Widgets());
        return widgets ? widgets->Face() : nullptr;
    });
}

// ---- IZEPObservable ----

bool CRWDocumentFace::Equals(const UnknownPtr& other) {
    return Plain([&](CRWDocument& document) {
        // The other object may be a face or the model document itself, so both are tried.
        // Comparing document addresses makes any face of the same document equal, and an object
        // that is neither yields null on the next line and so compares false.
        if (const auto face = QueryInterface<CRWDocumentFace>(other)) return face->Document().get() == &document;
        return QueryInterface<CRWDocument>(other).get() == &document;
    });
}

void CRWDocumentFace::Register(const std::shared_ptr<IObserver>& observer, int32_t registration) {
    Plain([&](CRWDocument& document) { RWRequire(document.Observers(), "observers")->Register(observer, registration); });
}

void CRWDocumentFace::Unregister(int32_t registration) {
    // Raises 91 once Terminate has released the observers, so a host that removes its
    // registrations itself has to do so before ending the document.
    Plain([&](CRWDocument& document) { RWRequire(document.Observers(), "observers")->Unregister(registration); });
}

// ---- IZEPRWObject ----

ZEPRWObjectType CRWDocumentFace::Type() {
    return Plain([](CRWDocument&) { return ZEPRWObjectType::Document; });
}

}  // namespace rw
