/*
 * Records a stored property change in two places, the document's undo log and its notification
 * hub. A table of function pointers, indexed by the kind of owner, picks the member to call on
 * each, so callers pass the same arguments for every kind. A setter fetches both trackers first,
 * stores its value, then has the change logged and notified. The index is not checked, so a new
 * kind of owner needs a row at the position of its enumerator.
 */
#include "tracking/RWPropertyChange.h"

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

RWChangeTrackers ChangeTrackersOf(const CRWDocument& document) {
    // The undo log is required first, so a document lacking both raises for that one. The returned
    // shared pointers keep both objects alive while the caller holds the result.
    return {RWRequire(document.UndoStack(), "undo log of the document"),
            RWRequire(document.Observers(), "notification hub of the document")};
}

namespace {

using LogFn = void (*)(CRWUndoStack&, const std::string& id, int32_t property, const Variant& old,
                       const Variant& now);
using NotifyFn = void (*)(CRWDocumentObservers&, const std::string& id, int32_t property,
                          ErrorInfoPtr&, RWStatus&);

// One row per kind of owner, in the order of RWPropertyOwner: the undo log's member and the hub's
// singular member for a change of its property. The hub's members take the owner's ID and the
// property id in the order of their kind.
struct OwnerRow {
    // Lambdas without captures convert to these plain pointers, which lets the table be constexpr.
    // The Document row ignores the id.
    LogFn log;
    NotifyFn notify;
};

using U = CRWUndoStack;
using H = CRWDocumentObservers;
using V = const Variant&;
using S = const std::string&;
// clang-format off
constexpr OwnerRow kOwners[] = {
    /* Document   */ {[](U& u, S, int32_t p, V o, V n) { u.LogCmdDocumentProperty(p, o, n); },
                      [](H& h, S, int32_t p, ErrorInfoPtr& e, RWStatus& s) { h.OnChangeDocumentProp(p, e, s); }},
    /* Field      */ {[](U& u, S id, int32_t p, V o, V n) { u.LogCmdFieldProperty(id, p, o, n); },
                      [](H& h, S id, int32_t p, ErrorInfoPtr& e, RWStatus& s) { h.OnChangeFieldProp(p, id, e, s); }},
    /* GroupLevel */ {[](U& u, S id, int32_t p, V o, V n) { u.LogCmdGroupProperty(id, p, o, n); },
                      [](H& h, S id, int32_t p, ErrorInfoPtr& e, RWStatus& s) { h.OnChangeGroupProp(id, p, e, s); }},
    /* Layout     */ {[](U& u, S id, int32_t p, V o, V n) { u.LogCmdLayoutProperty(id, p, o, n); },
                      [](H& h, S id, int32_t p, ErrorInfoPtr& e, RWStatus& s) { h.OnChangeLayoutProp(id, p, e, s); }},
    /* Section    */ {[](U& u, S id, int32_t p, V o, V n) { u.LogCmdSectionProperty(id, p, o, n); },
                      [](H& h, S id, int32_t p, ErrorInfoPtr& e, RWStatus& s) { h.OnChangeSectionProp(p, id, e, s); }},
    /* Subsection */ {[](U& u, S id, int32_t p, V o, V n) { u.LogCmdSubsectionProperty(id, p, o, n); },
                      [](H& h, S id, int32_t p, ErrorInfoPtr& e, RWStatus& s) { h.OnChangeSubsectionProp(p, id, e, s); }},
};
// clang-format on

const OwnerRow& Row(RWPropertyOwner owner) { return kOwners[static_cast<size_t>(owner)]; }

}  // namespace

void LogPropertyChange(CRWUndoStack& undoStack, RWPropertyOwner owner, const std::string& ownerId,
                       int32_t propertyId, const Variant& oldValue, const Variant& newValue) {
    Row(owner).log(undoStack, ownerId, propertyId, oldValue, newValue);
}

void NotifyPropertyChange(CRWDocumentObservers& observers, RWPropertyOwner owner,
                          const std::string& ownerId, int32_t propertyId, ErrorInfoPtr& errorInfo,
                          RWStatus& status) {
    Row(owner).notify(observers, ownerId, propertyId, errorInfo, status);
}

void RecordPropertyChange(const RWChangeTrackers& trackers, RWPropertyOwner owner,
                          const std::string& ownerId, int32_t propertyId, const Variant& oldValue,
                          const Variant& newValue) {
    // Logging comes first, so an edit that an observer makes in answer is logged after the change
    // it answers. If logging raises, no notification goes out.
    LogPropertyChange(*trackers.undoStack, owner, ownerId, propertyId, oldValue, newValue);
    ErrorInfoPtr errorInfo;  // reported by the hub; the setter's change stands
    // Dropped on return together with the error: a caller that must know whether the notification
    // failed calls NotifyPropertyChange itself.
    RWStatus status = RWStatus::Failed;
    NotifyPropertyChange(*trackers.observers, owner, ownerId, propertyId, errorInfo, status);
}

}  // namespace rw
