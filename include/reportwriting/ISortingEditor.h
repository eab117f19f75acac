#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/ErrorInfo.h"
#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"
#include "reportwriting/server/IServerObject.h"

namespace rw {

namespace clsid {
inline constexpr std::string_view SortingEditor = "{1717A483-0925-46A9-9F34-9ADCAC1DBA5F}";
}

// The outside sorting editor: two parts (the detail rows and the group-by levels), each offering
// objects to sort on and holding the sorts chosen, in order. Keys are texts compared without
// regard to ASCII case; positions count from 1. The lists keep their entries in the order they
// were added.
//
// The library shows it inside a call of the host's, and the host's own events may run while it
// waits: a call of the document the host makes then is a step of that call, held as a handler's is
// (IErrorHandler.h). What it changes stands on both sides or the host is told to reload (message
// 10790); it is logged with the call where the call stands (inside the undo group the call has
// open, else a step of its own) and never taken back with the edit that asked; an Undo or a Redo
// waits for the call to end. Removing what the call works on (the layout it works in or anything
// of it, a dataset) is refused with error 10 (errors::TemporarilyLocked); ending the document ends
// it once the call has returned.

// What every keyed list of the editor answers.
template <class Entry>
class ISortingEditorKeyed : public virtual IUnknown {
public:
    // Null when no entry has the key.
    virtual std::shared_ptr<Entry> Item(const std::string& key) const = 0;
    virtual int32_t Count() const = 0;
    // Null outside 1..Count.
    virtual std::shared_ptr<Entry> ItemByIndex(int32_t position) const = 0;
};

// What a position and a criterion share: their key, what the user sees, and the caller's value.
class ISortingEditorChoice : public virtual IUnknown {
public:
    virtual std::string Key() const = 0;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual Variant Data() const = 0;
    virtual void SetData(const Variant& data) = 0;
};

// Where a custom group's parent element stands among its elements.
class ISortingEditorPosition : public ISortingEditorChoice {};

// The parent positions an object offers.
class ISortingEditorPositions : public ISortingEditorKeyed<ISortingEditorPosition> {
public:
    // Appends a new position under `key`; a key already there raises 457, nothing added.
    virtual std::shared_ptr<ISortingEditorPosition> Add(const std::string& key) = 0;
};

// One way an object can be sorted.
class ISortingEditorCriterion : public ISortingEditorChoice {
public:
    virtual bool Sortable() const = 0;
    virtual void SetSortable(bool sortable) = 0;
};

// The criteria of an object.
class ISortingEditorCriteria : public ISortingEditorKeyed<ISortingEditorCriterion> {
public:
    // Appends a new criterion under `key`; a key already there raises 457, nothing added.
    virtual std::shared_ptr<ISortingEditorCriterion> Add(const std::string& key) = 0;
    // The key of the criterion the editor proposes; empty until set.
    virtual std::string DefaultKey() const = 0;
    virtual void SetDefaultKey(const std::string& key) = 0;
};

// One object a part offers to sort on.
class ISortingEditorObject : public virtual IUnknown {
public:
    virtual std::string Key() const = 0;
    // Whether it was added as an object the sorts can no longer use.
    virtual bool Invalid() const = 0;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual std::shared_ptr<ISortingEditorCriteria> Criteria() = 0;
    // The server object it stands for; null until set.
    virtual std::shared_ptr<IServerObject> Data() const = 0;
    virtual void SetData(const std::shared_ptr<IServerObject>& data) = 0;
    virtual std::shared_ptr<ISortingEditorPositions> Positions() = 0;
    virtual bool HasPositions() const = 0;
    virtual void SetHasPositions(bool hasPositions) = 0;
};

// The objects a part offers.
class ISortingEditorSelection : public ISortingEditorKeyed<ISortingEditorObject> {
public:
    // Appends a new object under `key`; a key already there raises 457, nothing added.
    virtual std::shared_ptr<ISortingEditorObject> Add(const std::string& key, bool invalid) = 0;
};

// One sort a part holds.
class ISortingEditorSort : public virtual IUnknown {
public:
    virtual bool Ascending() const = 0;
    virtual std::shared_ptr<ISortingEditorObject> Object() const = 0;
    // Null when the object offers no criterion of the key the sort was added with, and for an
    // invalid sort.
    virtual std::shared_ptr<ISortingEditorCriterion> Criterion() const = 0;
    virtual bool Invalid() const = 0;
    // Null when the object offers no position of the key the sort was added with, and for an
    // invalid sort.
    virtual std::shared_ptr<ISortingEditorPosition> Position() const = 0;
};

// The sorts a part holds, in order.
class ISortingEditorGroup : public virtual IUnknown {
public:
    // Appends a sort on `object` by its criterion and position of those keys (either may be one
    // the object lacks). Raises 91 for a null object.
    virtual void Add(const std::shared_ptr<ISortingEditorObject>& object, const std::string& criterionKey,
                     bool ascending, const std::string& positionKey) = 0;
    // Appends a sort the editor shows but cannot change: one on an object the sorts can no longer
    // use. Raises 91 for a null object.
    virtual std::shared_ptr<ISortingEditorSort> AddInvalid(const std::shared_ptr<ISortingEditorObject>& object,
                                                           const std::shared_ptr<IServerObject>& serverObject) = 0;
    // Whether the user changed the sorts of the part.
    virtual bool Changed() const = 0;
    virtual int32_t Count() const = 0;
    // Null outside 1..Count.
    virtual std::shared_ptr<ISortingEditorSort> ItemByIndex(int32_t position) const = 0;
};

// One part of the editor.
class ISortingEditorItem : public virtual IUnknown {
public:
    virtual std::shared_ptr<ISortingEditorSelection> Available() = 0;
    virtual std::shared_ptr<ISortingEditorGroup> Selected() = 0;
};

// The editor's dialog.
class ISortingEditorList : public virtual IUnknown {
public:
    virtual std::shared_ptr<ISortingEditorItem> Details() = 0;
    virtual std::shared_ptr<ISortingEditorItem> GroupBy() = 0;
    // Lets the user edit both parts. Answers 2 when the user cancelled, 3 when the editor failed
    // (its error information left in `errorInfo`), and any other value when the user accepted:
    // each part's Changed then tells whether its sorts were changed.
    virtual int32_t Show(ErrorInfoPtr& errorInfo) = 0;
};

// The component: one editor, shown once.
class ISortingEditor : public virtual IUnknown {
public:
    virtual std::shared_ptr<ISortingEditorList> Dialog() = 0;
};

}  // namespace rw
