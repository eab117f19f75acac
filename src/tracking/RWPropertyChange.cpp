#include "tracking/RWPropertyChange.h"

#include "core/CRWDocument.h"
#include "core/modRWCommon.h"
#include "tracking/CRWDocumentObservers.h"
#include "tracking/CRWUndoStack.h"

namespace rw {

RWChangeTrackers ChangeTrackersOf(const CRWDocument& document) {
    return {RWRequire(document.UndoStack(), "undo log of the document"),
            RWRequire(document.Observers(), "notification hub of the document")};
}

void LogPropertyChange(CRWUndoStack& undoStack, RWPropertyOwner owner, const std::string& ownerId,
                       int32_t propertyId, const Variant& oldValue, const Variant& newValue) {
    switch (owner) {
        case RWPropertyOwner::Document:
            return undoStack.LogCmdDocumentProperty(propertyId, oldValue, newValue);
        case RWPropertyOwner::Field:
            return undoStack.LogCmdFieldProperty(ownerId, propertyId, oldValue, newValue);
        case RWPropertyOwner::GroupLevel:
            return undoStack.LogCmdGroupProperty(ownerId, propertyId, oldValue, newValue);
        case RWPropertyOwner::Layout:
            return undoStack.LogCmdLayoutProperty(ownerId, propertyId, oldValue, newValue);
        case RWPropertyOwner::Section:
            return undoStack.LogCmdSectionProperty(ownerId, propertyId, oldValue, newValue);
        case RWPropertyOwner::Subsection:
            return undoStack.LogCmdSubsectionProperty(ownerId, propertyId, oldValue, newValue);
    }
}

// The singular members take the owner's ID and the property id in the order of their kind.
void NotifyPropertyChange(CRWDocumentObservers& observers, RWPropertyOwner owner,
                          const std::string& ownerId, int32_t propertyId, ErrorInfoPtr& errorInfo,
                          RWStatus& status) {
    switch (owner) {
        case RWPropertyOwner::Document:
            return observers.OnChangeDocumentProp(propertyId, errorInfo, status);
        case RWPropertyOwner::Field:
            return observers.OnChangeFieldProp(propertyId, ownerId, errorInfo, status);
        case RWPropertyOwner::GroupLevel:
            return observers.OnChangeGroupProp(ownerId, propertyId, errorInfo, status);
        case RWPropertyOwner::Layout:
            return observers.OnChangeLayoutProp(ownerId, propertyId, errorInfo, status);
        case RWPropertyOwner::Section:
            return observers.OnChangeSectionProp(propertyId, ownerId, errorInfo, status);
        case RWPropertyOwner::Subsection:
            return observers.OnChangeSubsectionProp(propertyId, ownerId, errorInfo, status);
    }
    status = RWStatus::Failed;
}

void RecordPropertyChange(const RWChangeTrackers& trackers, RWPropertyOwner owner,
                          const std::string& ownerId, int32_t propertyId, const Variant& oldValue,
                          const Variant& newValue) {
    LogPropertyChange(*trackers.undoStack, owner, ownerId, propertyId, oldValue, newValue);
    ErrorInfoPtr errorInfo;  // reported by the hub; the setter's change stands
    RWStatus status = RWStatus::Failed;
    NotifyPropertyChange(*trackers.observers, owner, ownerId, propertyId, errorInfo, status);
}

}  // namespace rw
