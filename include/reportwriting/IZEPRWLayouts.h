#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"

namespace rw {

// The layouts of a document, in layout order, as the host sees them. Count, GetIterator and Item
// never raise: once the document is gone they answer 0 or null. The edits raise their failure as
// a ComError, leaving the layouts as they were (what an import added before a failing step
// stays). A layout is answered as its host face, the same one for as long as the host keeps it;
// the host asks it for IZEPRWLayout.
//
// No edit of the list can be undone: adding, inserting, moving and importing log no undo step, and
// removing logs only the step "Remove layout", which gives back at most which layout was current.
// What each tells the observers (RWDocumentEvent.h): adding and inserting nothing (the document
// is marked changed all the same); a move MoveLayout; a removal RemoveLayouts, after SelectLayout
// when another layout became current and after one ChangeSelection for each layout's selection
// that held fields or a strip of the removed layout (sent once the new current layout is set, so a
// handler reads a selection that holds nothing removed); an import AddDatasets for the datasets it
// added, which also clear the undo history, then AddLayouts.
class IZEPRWLayouts : public virtual IUnknown {
public:
    // A new layout after the last one.
    virtual UnknownPtr Add() = 0;
    virtual int32_t Count() = 0;
    // Current() holds the layouts.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    // Lets the user pick a document and imports its layouts before layout `beforeID` (empty:
    // after the last), in `browsingContext` (null: the library's). The last layout imported;
    // null when the user cancelled or nothing was imported. Raises for an unknown `beforeID`.
    virtual UnknownPtr Import(const std::string& beforeID, const UnknownPtr& browsingContext) = 0;
    // A new layout just before layout `id`; raises for an ID no layout has.
    virtual UnknownPtr Insert(const std::string& id) = 0;
    // Null when no layout has that ID.
    virtual UnknownPtr Item(const std::string& id) = 0;
    // Move layout `id` just after (before) layout `targetID`; raise for an ID or target no layout
    // has. A layout moved beside itself stays.
    virtual void MoveAfter(const std::string& id, const std::string& targetID) = 0;
    virtual void MoveBefore(const std::string& id, const std::string& targetID) = 0;
    // Move layout `id` one place to the front (the back); the first (last) layout stays.
    virtual void MoveLeft(const std::string& id) = 0;
    virtual void MoveRight(const std::string& id) = 0;
    // Raises for an ID no layout has, and 5 for the document's last layout (a document always has
    // one); the layouts stay as they were. A handler's call (IZEPObservable.h) made while another
    // call works in the layout is refused with 10 (errors::TemporarilyLocked) and changes nothing.
    virtual void Remove(const std::string& id) = 0;
};

}  // namespace rw
