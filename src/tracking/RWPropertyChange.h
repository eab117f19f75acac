#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/RWStatus.h"
#include "reportwriting/Variant.h"

namespace rw {

class CRWDocument;
class CRWDocumentObservers;
class CRWUndoStack;

// The kinds of model object whose property setters log their changes and notify them.
enum class RWPropertyOwner { Document, Field, GroupLevel, Layout, Section, Subsection };

// Where a document's changes are recorded. Both stay alive while a change is recorded, even if
// an observer tears the document down meanwhile.
struct RWChangeTrackers {
    std::shared_ptr<CRWUndoStack> undoStack;
    std::shared_ptr<CRWDocumentObservers> observers;
};

// The document's undo log and hub. Raises 91 when the document lacks either.
RWChangeTrackers ChangeTrackersOf(const CRWDocument& document);

// Logs the one undo record of a stored property change of the object `ownerId` (not read for the
// document). Nothing while recording is off; a failure is reported by the undo log.
void LogPropertyChange(CRWUndoStack& undoStack, RWPropertyOwner owner, const std::string& ownerId,
                       int32_t propertyId, const Variant& oldValue, const Variant& newValue);

// Sends the one notification of a property change of the object `ownerId`. Status 3 with
// `errorInfo` when the hub failed (it reported the failure); the change itself stands.
void NotifyPropertyChange(CRWDocumentObservers& observers, RWPropertyOwner owner,
                          const std::string& ownerId, int32_t propertyId, ErrorInfoPtr& errorInfo,
                          RWStatus& status);

// Logs, then notifies, a stored property change.
void RecordPropertyChange(const RWChangeTrackers& trackers, RWPropertyOwner owner,
                          const std::string& ownerId, int32_t propertyId, const Variant& oldValue,
                          const Variant& newValue);

// A property setter in one call: when `value` differs from `stored`, stores it, logs the change
// and notifies it. Answers whether a new value was stored. Raises 91, nothing stored, when the
// document has no undo log or hub; a failed notification is reported by the hub and the new value
// stays. Setters with rules of their own (clamps, notifying before logging) use the parts above.
template <class T>
bool SetTrackedProperty(const CRWDocument& document, RWPropertyOwner owner,
                        const std::string& ownerId, int32_t propertyId, T& stored, T value) {
    if (stored == value) return false;
    const RWChangeTrackers trackers = ChangeTrackersOf(document);
    const Variant oldValue(stored);
    stored = std::move(value);
    RecordPropertyChange(trackers, owner, ownerId, propertyId, oldValue, Variant(stored));
    return true;
}

}  // namespace rw
