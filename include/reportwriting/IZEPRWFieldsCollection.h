#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"

namespace rw {

// A set of field IDs the host and the library hand each other (several fields to select, the
// fields a notification names). Members raise a ComError when they fail.
class IZEPRWFieldsCollection : public virtual IUnknown {
public:
    // Raises for an ID already in the set.
    virtual void Add(const std::string& id) = 0;
    virtual int32_t Count() = 0;
    virtual bool Exists(const std::string& id) = 0;
    // A walk over the fields of the IDs present now. Unlike the other walks over fields, it hands
    // out a field kept as a record as an object of its own, which stays with that field: a new
    // one at every Current, so compare fields by ID.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
};

}  // namespace rw
