#pragma once

#include <cstdint>
#include <memory>

#include "reportwriting/IUnknown.h"

namespace rw {

class IObserver;

// A document as a source of change notifications.
//
// An observer hears of a change inside the call that made it, and may call the document: its call
// is a step of that call (IErrorHandler.h says how the two sides then stand). What it changes is
// logged into the step of the edit it heard of, whether that edit logs one record or many: one
// undo takes back both, one redo makes both again, and it goes with that edit should it fail. It
// cannot remove what the call works on: the layout the call works in or anything of it (a strip,
// a level, a panel, a field), or, while any call runs, a dataset; each is refused with error 10
// (errors::TemporarilyLocked), which changes nothing and is raised to it (or answered, or reported
// once, as the member it called tells its failures: IErrorHandler.h). An Undo or a Redo it asks
// for waits for the call to end; the end of the document (IZEPRWDocument::Terminate) comes once
// the call has returned. Its members pass the document's door as the document's own do
// (IZEPRWDocument.h).
class IZEPObservable : public virtual IUnknown {
public:
    // True when `other` is this very object (identity, not equal IDs).
    virtual bool Equals(const UnknownPtr& other) = 0;
    // `registration` identifies the observer for Unregister; the library passes it on unchanged.
    virtual void Register(const std::shared_ptr<IObserver>& observer, int32_t registration) = 0;
    virtual void Unregister(int32_t registration) = 0;
};

}  // namespace rw
