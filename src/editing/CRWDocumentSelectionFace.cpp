/*
 * Carries a host's selection calls to the document's selection, turning host interface objects
 * into the library's models on the way in and models into faces on the way out. Call is the common
 * entry: it enters the document, opens a host edit and looks the selection up afresh. Forward
 * builds on it for operations that answer through an error information and a status, and
 * ForwardInFieldMode adds a mode check. Objects handed in are matched against the document before
 * the selection gets them. Failures are raised, except that the CanShowProperty pair answers false
 * and the property changes report instead.
 */
#include "editing/CRWDocumentSelectionFace.h"

#include <utility>

#include "core/CRWDocument.h"
#include "core/CRWStorage.h"
#include "core/modRWCommon.h"
#include "core/modRWErrorTrap.h"
#include "editing/CRWDocumentSelection.h"
#include "editing/CRWLayoutSelection.h"
#include "fields/CRWFieldsCollection.h"
#include "fields/CRWFieldsCollectionFace.h"
#include "fields/IRWFieldContainer.h"
#include "fields/simple/CRWFieldKind.h"
#include "fields/simple/CRWFieldKindFace.h"
#include "layout/CRWLayout.h"
#include "layout/CRWLayoutFace.h"
#include "layout/CRWSubsection.h"
#include "layout/CRWSubsectionFace.h"
#include "properties/CRWPropValues.h"
#include "reportwriting/IZEPRWSelectedFields.h"
#include "reportwriting/RWEditCommand.h"
#include "tracking/RWHostEdit.h"

namespace rw {

namespace {

constexpr const char* kClass = "CRWDocumentSelectionFace";

// Being noreturn, it can end a function or lambda that owes a result, as in SelectedLayout, and
// code after a guarded call may rely on the guard having held.
[[noreturn]] void Refuse(const std::string& why) { throw ComError(errors::InvalidProcedureCall, why); }

// Raises a failed call's error; one that left no error information is a refusal.
void RaiseFailure(const ErrorInfoPtr& errorInfo) {
    // Refuse does not come back, so the raise below is reached only with an error information to
    // raise.
    if (!errorInfo) Refuse("The selection refused the call");
    RWRaiseError(errorInfo);
}

// Whether the registry holds exactly this object under its ID.
bool Holds(CRWStorage& storage, IRWObject& object) {
    // Looks the object up by its ID under its parent's ID, then compares addresses: an object of
    // another document that carries the same ID does not pass. A lookup that throws counts as not
    // held.
    return TrapSilently(false, [&] {
        const std::string id = object.ID();
        return storage.GetChildByID(storage.GetParentID(id), id).get() == &object;
    });
}

// The same object, seen through two of its interfaces.
bool SameObject(const IUnknown* a, const IUnknown* b) {
    // Casting to void gives the address of the complete object, so pointers to different base
    // parts of one object compare equal where the plain pointers might not. A null on either side,
    // or on both, is never a match.
    return a && b && dynamic_cast<const void*>(a) == dynamic_cast<const void*>(b);
}

// The field behind a host's field face; refused (5) for a field of another document or another
// make, or one that has left its document.
std::shared_ptr<CRWFieldKind> OwnField(CRWDocument& document, const std::shared_ptr<IZEPRWField>& field) {
    // The cast gives null both for a null field and for another implementation of the interface,
    // so the one check on the handle covers both.
    const auto face = std::dynamic_pointer_cast<CRWFieldKindFace>(field);
    // The conditional makes a temporary shared pointer, and binding it to a const reference keeps
    // it alive until the function returns.
    const auto& handle = face ? face->Represented() : nullptr;
    if (!handle) Refuse("Not a field of this library");
    CRWStorage& storage = *RWRequire(document.Storage(), "object registry");
    const std::string id = handle->ID();
    // A lookup that throws becomes null, which SameObject does not match, so an ID unknown to this
    // registry ends in the refusal below instead of a lookup error.
    const auto ours = TrapSilently(std::shared_ptr<IRWObject>(), [&] { return storage.GetGrandparent(id); });
    if (!SameObject(ours.get(), handle->Container().get())) Refuse("Field " + id + " is not a field of this document");
    return handle;
}

// The model behind a host's layout or subsection face. It is refused when the face is null or of
// another make, has no model, or has a model that is not the very object in this document's
// registry. The caller names Model and Face, HostFace is deduced, and `what` only completes the
// message, as in "Not a layout of this document".
template <class Model, class Face, class HostFace>
std::shared_ptr<Model> OwnObject(CRWDocument& document, const std::shared_ptr<HostFace>& face, const char* what) {
    const auto own = std::dynamic_pointer_cast<Face>(face);
    auto model = own ? own->Represented() : nullptr;
    if (!model || !Holds(*RWRequire(document.Storage(), "object registry"), *model))
        Refuse(std::string("Not a ") + what + " of this document");
    return model;
}

}  // namespace

// The weak pointer goes straight to the doorway base; this class adds no state of its own, so
// there is nothing here to keep in step with the document.
CRWDocumentSelectionFace::CRWDocumentSelectionFace(std::weak_ptr<CRWDocument> document)
    : RWDoorway(std::move(document)) {}

// Accepts a document without a selection, because Call works this out before it requires one. The
// returned pointer owns nothing and is meant for immediate use.
const CRWLayout* CRWDocumentSelectionFace::CurrentLayoutOf(CRWDocument& document) {
    const auto& selection = document.Selection();
    return selection ? selection->CurrentLayout().get() : nullptr;
}

// Must run before the removing operation, so that a refused call has changed nothing. With the
// document gone there is nothing to check and it simply returns.
void CRWDocumentSelectionFace::RefuseRemovalUnderACall(CRWLayoutSelection& selection) const {
    const auto document = Represented();
    if (!document) return;
    document->CallGrounds().RefuseRemoval(*document, selection.Layout().get(), "Removing the selected fields");
}

// The layers run from the outside in: HostPlain shapes failures for the host, Enter supplies the
// document, and RWHostEdit runs the body. The layout given to the edit is read before the body
// starts, so SetCurrentLayout still runs under the layout that was current until then. Calls may
// nest, as in RemoveField, where the outer one checks the argument and the inner one does the
// work.
template <class Body>
auto CRWDocumentSelectionFace::Call(Body&& body) {
    return HostPlain([&] {
        return Enter([&](CRWDocument& document) {
            return RWHostEdit(
                &document, [&] { return body(document, *RWRequire(document.Selection(), "selection of the document")); },
                {CurrentLayoutOf(document), nullptr});
        });
    });
}

template <class Body>
void CRWDocumentSelectionFace::Forward(Body&& body) {
    Call([&](CRWDocument&, CRWDocumentSelection& selection) {
        CRWLayoutSelection& layoutSelection = selection.LayoutSelection();
        ErrorInfoPtr errorInfo;
        // Starting from Failed means that a body which returns without setting a status counts as
        // a failure, not as a silent success.
        RWStatus status = RWStatus::Failed;
        body(layoutSelection, errorInfo, status);
        if (status == RWStatus::Failed) RaiseFailure(errorInfo);
    });
}

template <class Body>
void CRWDocumentSelectionFace::ForwardInFieldMode(const char* member, Body&& body) {
    Forward([&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
        // Checked before the body runs, so a wrong mode has no side effects. `member` opens the
        // message, for example "Resize needs selected fields".
        if (selection.Mode() != RWSelectionMode::Fields) Refuse(std::string(member) + " needs selected fields");
        body(selection, errorInfo, status);
    });
}

// ---- Properties ----

bool CRWDocumentSelectionFace::CanShowProperty(int32_t propertyId, int32_t rule) {
    // The trap lies outside Call, so a document that is already gone also answers false here
    // instead of raising. The question goes to the document's selection and needs no status of its
    // own.
    return HostTrapSilently(false, [&] {
        return Call([&](CRWDocument&, CRWDocumentSelection& selection) {
            return selection.CanShowProperty(propertyId, rule);
        });
    });
}

// The trap supplies only the false answer; it does not set `value`, which is left to the
// selection.
bool CRWDocumentSelectionFace::CanShowProperty2(int32_t propertyId, int32_t rule, Variant& value) {
    return HostTrapSilently(false, [&] {
        return Call([&](CRWDocument&, CRWDocumentSelection& selection) {
            return selection.CanShowProperty2(propertyId, rule, value);
        });
    });
}

// The property changes answer the host nothing: their failures go to the error reporter only.
void CRWDocumentSelectionFace::ChangeProperty(int32_t propertyId, const Variant& value) {
    HostReportAndSwallow(kClass, "IZEPRWSelection_ChangeProperty", 0, [&] {
        Forward([&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
            selection.ChangeProperty(propertyId, value, errorInfo, status);
            // Replaces the status the selection gave, so Forward does not raise on it. An
            // exception still passes through Forward to the reporter around it.
            status = RWStatus::Done;
        });
        return 0;
    });
}

void CRWDocumentSelectionFace::ChangeProperties(const std::shared_ptr<IZEPRWPropValues>& values) {
    ChangeProperties2(values, {});
}

void CRWDocumentSelectionFace::ChangeProperties2(const std::shared_ptr<IZEPRWPropValues>& values,
                                                 const std::string& caption) {
    // Both ChangeProperties variants report under this name, since the one without a caption only
    // calls this one.
    HostReportAndSwallow(kClass, "IZEPRWSelection_ChangeProperties", 0, [&] {
        Forward([&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
            // The host's values are converted inside the guarded body, so a conversion that throws
            // is reported like a failed change.
            selection.ChangeProperties(CRWPropValues::FromHost(values), caption, errorInfo, status);
            status = RWStatus::Done;
        });
        return 0;
    });
}

void CRWDocumentSelectionFace::QuerySupportedValues(int32_t propertyId, std::vector<Variant>& values, int32_t rule,
                                                    bool flag) {
    Forward([&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
        // The selection takes the rule and flag before the values, while the host's member has the
        // values first. Unlike the property changes, this one keeps the status, so a failure is
        // raised.
        selection.QuerySupportedValues(propertyId, rule, flag, values, errorInfo, status);
    });
}

// ---- Layouts and modes ----

std::shared_ptr<IZEPRWLayout> CRWDocumentSelectionFace::CurrentLayout() {
    // A selection without a current layout answers null, not an error. The spelled-out return type
    // converts the face to the host's interface.
    return Call([&](CRWDocument&, CRWDocumentSelection& selection) -> std::shared_ptr<IZEPRWLayout> {
        const auto layout = selection.CurrentLayout();
        return layout ? layout->Face() : nullptr;
    });
}

void CRWDocumentSelectionFace::SetCurrentLayout(const std::shared_ptr<IZEPRWLayout>& layout) {
    Call([&](CRWDocument& document, CRWDocumentSelection& selection) {
        // A null layout leaves the current one in place. The test sits inside Call, so a document
        // that is gone still raises.
        if (!layout) return;
        selection.SetCurrentLayout(OwnObject<CRWLayout, CRWLayoutFace>(document, layout, "layout"));
    });
}

int32_t CRWDocumentSelectionFace::Mode() {
    return Call([&](CRWDocument&, CRWDocumentSelection& selection) { return static_cast<int32_t>(selection.Mode()); });
}

std::shared_ptr<IZEPRWLayout> CRWDocumentSelectionFace::SelectedLayout() {
    // Refuses even on a live document, yet goes through Call first so that a missing document is
    // raised as such. The explicit return type lets the lambda do without a return statement.
    return Call([&](CRWDocument&, CRWDocumentSelection&) -> std::shared_ptr<IZEPRWLayout> {
        Refuse("The selected layout is not available");
    });
}

// ---- Commands ----

void CRWDocumentSelectionFace::ExecuteEditCmd(int32_t command, const Variant& argument) {
    Forward([&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
        // These commands take something out of the layout, so they are checked against calls still
        // at work in it before anything is run. A new command that removes belongs in this
        // condition too.
        if (command == RWEditCommand::Cut || command == RWEditCommand::Delete || command == RWEditCommand::RemovePanel)
            RefuseRemovalUnderACall(selection);
        selection.ExecuteEditCmd(command, argument, errorInfo, status);
    });
}

bool CRWDocumentSelectionFace::QueryEditCmd(int32_t command) {
    // False only until the selection answers. A failed query raises, so a returned false means
    // disabled and does not hide an error.
    bool enabled = false;
    Forward([&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
        selection.QueryEditCmd(command, enabled, errorInfo, status);
    });
    return enabled;
}

bool CRWDocumentSelectionFace::QueryEditCmd2(int32_t command, Variant& state) {
    bool enabled = false;
    Forward([&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
        selection.QueryEditCmd2(command, enabled, state, errorInfo, status);
    });
    return enabled;
}

void CRWDocumentSelectionFace::Nudge(bool horizontal, double distance) {
    // Has no field-mode check here, unlike Resize: outside field mode the outcome is the layout
    // selection's to decide.
    Forward([&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
        selection.Nudge(horizontal, distance, errorInfo, status);
    });
}

void CRWDocumentSelectionFace::Resize(bool width, double distance) {
    ForwardInFieldMode("Resize", [&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
        selection.Resize(width, distance, errorInfo, status);
    });
}

void CRWDocumentSelectionFace::CutAndPaste(const std::string& containerId, double dx, double dy) {
    ForwardInFieldMode("CutAndPaste", [&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
        // Comes after the mode check and before the cut, so neither refusal leaves fields removed
        // but not pasted.
        RefuseRemovalUnderACall(selection);
        selection.CutAndPaste(containerId, dx, dy, errorInfo, status);
    });
}

// ---- Selecting ----

void CRWDocumentSelectionFace::Clear() {
    ForwardInFieldMode("Clear", [&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
        selection.Clear(errorInfo, status);
    });
}

void CRWDocumentSelectionFace::RemoveField(const std::shared_ptr<IZEPRWField>& field) {
    Call([&](CRWDocument& document, CRWDocumentSelection&) {
        // Ownership is settled before the mode, so a foreign field is refused as such whatever is
        // selected. Only the ID travels on. A null field is refused here, while SelectField
        // accepts one.
        const std::string id = OwnField(document, field)->ID();
        ForwardInFieldMode("RemoveField", [&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo,
                                              RWStatus& status) {
            selection.RemoveFromSelectedFields(id, errorInfo, status);
        });
    });
}

void CRWDocumentSelectionFace::SelectDocument() {
    Forward([&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
        selection.SelectDocument(errorInfo, status);
    });
}

void CRWDocumentSelectionFace::SelectLayout() {
    Forward([&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
        selection.SelectLayout(errorInfo, status);
    });
}

void CRWDocumentSelectionFace::SelectField(const std::shared_ptr<IZEPRWField>& field, bool addToSelection) {
    Call([&](CRWDocument& document, CRWDocumentSelection&) {
        // Null is passed on as null, leaving its meaning to the selection; a field that is given
        // must belong to this document.
        const std::shared_ptr<IRWField> own = field ? OwnField(document, field) : nullptr;
        Forward([&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
            selection.SelectField(own, addToSelection, errorInfo, status);
        });
    });
}

void CRWDocumentSelectionFace::SelectFields(const std::shared_ptr<IZEPRWFieldsCollection>& fields) {
    Call([&](CRWDocument& document, CRWDocumentSelection&) {
        const auto face = std::dynamic_pointer_cast<CRWFieldsCollectionFace>(fields);
        const auto& list = face ? face->Represented() : nullptr;
        // A collection is tied to its document by a weak pointer instead of a registry entry. An
        // expired pointer locks to null, which cannot equal this document's address, so such a
        // collection is refused too.
        if (!list || list->Document().lock().get() != &document) Refuse("Not a field collection of this document");
        Forward([&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
            selection.SelectFields(list, errorInfo, status);
        });
    });
}

void CRWDocumentSelectionFace::SelectSubsection(const std::shared_ptr<IZEPRWSubsection>& subsection) {
    Call([&](CRWDocument& document, CRWDocumentSelection&) {
        // A null subsection is refused here, since OwnObject finds no model behind it.
        const auto own = OwnObject<CRWSubsection, CRWSubsectionFace>(document, subsection, "subsection");
        Forward([&](CRWLayoutSelection& selection, ErrorInfoPtr& errorInfo, RWStatus& status) {
            selection.SelectSubsection(own, errorInfo, status);
        });
    });
}

std::shared_ptr<IZEPRWSelectedFields> CRWDocumentSelectionFace::SelectedFields() {
    return Call([&](CRWDocument&, CRWDocumentSelection& selection) -> std::shared_ptr<IZEPRWSelectedFields> {
        const auto fields = selection.LayoutSelection().SelectedFields();
        return fields ? fields->Face() : nullptr;
    });
}

std::shared_ptr<IZEPRWSubsection> CRWDocumentSelectionFace::SelectedSubsection() {
    return Call([&](CRWDocument&, CRWDocumentSelection& selection) -> std::shared_ptr<IZEPRWSubsection> {
        const auto subsection = selection.LayoutSelection().SelectedSubsection();
        return subsection ? subsection->Face() : nullptr;
    });
}

// ---- Bounds ----

double CRWDocumentSelectionFace::Bound(double (CRWLayoutSelection::*bound)()) {
    // One body serves all four edges through a member pointer. Outside field mode the answer is
    // 0.0 and the bound is not asked for; as 0.0 can also be a real position, a caller who must
    // tell the two apart has to read Mode.
    return Call([&](CRWDocument&, CRWDocumentSelection& selection) {
        CRWLayoutSelection& layoutSelection = selection.LayoutSelection();
        return layoutSelection.Mode() == RWSelectionMode::Fields ? (layoutSelection.*bound)() : 0.0;
    });
}

double CRWDocumentSelectionFace::SelectionBottom() { return Bound(&CRWLayoutSelection::SelectionBottom); }
double CRWDocumentSelectionFace::SelectionLeft() { return Bound(&CRWLayoutSelection::SelectionLeft); }
double CRWDocumentSelectionFace::SelectionRight() { return Bound(&CRWLayoutSelection::SelectionRight); }
double CRWDocumentSelectionFace::SelectionTop() { return Bound(&CRWLayoutSelection::SelectionTop); }

}  // namespace rw
