#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPRWDataset.h"

namespace rw {

// The datasets of a document, keyed by their IDs without regard to case.
class IZEPRWDatasets : public virtual IUnknown {
public:
    // Makes the report a dataset of the document; the first one becomes every layout's default.
    // Null when it cannot be added (already a dataset, refused by the server); never raises.
    virtual std::shared_ptr<IZEPRWDataset> Add(const std::shared_ptr<IServerObject>& report) = 0;
    // Lets the user pick a report and adds it as Add does. Null when the user cancelled or the
    // pick failed (the failure is shown to the user); never raises.
    virtual std::shared_ptr<IZEPRWDataset> AddSelect() = 0;
    // Empties the list (the server's datasets stay).
    virtual void Clear() = 0;
    virtual int32_t Count() = 0;
    virtual bool Exists(const std::string& id) = 0;
    // A cursor over the datasets present now (IZEPRWDataset); later additions are not visited,
    // a dataset removed later makes Current answer null. Raises a ComError when it cannot be made.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    // Whether the report of some dataset can no longer be read.
    virtual bool HasInvalids() = 0;
    // Null when no dataset has that ID.
    virtual std::shared_ptr<IZEPRWDataset> Item(const std::string& id) = 0;
    // Asks the user, then removes the dataset, with the group-by levels, detail sorts and
    // grid/graph bindings the layouts built on it. Raises a ComError for an unknown ID or when
    // the server refuses (nothing changed then). A handler's call (IZEPObservable.h) made while
    // another call runs is refused with 10 (errors::TemporarilyLocked), as RemoveInvalids is.
    virtual void Remove(const std::string& id) = 0;
    // Removes, after a warning, every dataset whose report can no longer be read. Raises a
    // ComError when one of them could not be removed.
    virtual void RemoveInvalids() = 0;
};

}  // namespace rw
