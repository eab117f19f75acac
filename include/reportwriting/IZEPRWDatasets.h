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
};

}  // namespace rw
