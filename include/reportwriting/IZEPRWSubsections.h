#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"
#include "reportwriting/IZEPRWSubsection.h"

namespace rw {

// A section, its strips and a strip hand one another out: their headers include one another, so
// each declares ahead the one it hands out.
class IZEPRWSubsection;

// The strips of one section, top to bottom, as the host sees them. A failing add or remove (an
// unknown ID among them) raises a ComError and changes nothing.
class IZEPRWSubsections : public virtual IUnknown {
public:
    // A new last strip.
    virtual std::shared_ptr<IZEPRWSubsection> Add() = 0;
    virtual std::shared_ptr<IZEPRWSubsection> AddAfter(const std::string& referenceID) = 0;
    virtual std::shared_ptr<IZEPRWSubsection> AddBefore(const std::string& referenceID) = 0;
    virtual int32_t Count() = 0;
    // Current() holds the strips as IZEPRWSubsection.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    // Null when no strip has that ID.
    virtual std::shared_ptr<IZEPRWSubsection> Item(const std::string& id) = 0;
    // Removes the strip. A handler's call (IZEPObservable.h) made while another call works in its
    // layout is refused with 10 (errors::TemporarilyLocked) and changes nothing.
    virtual void Remove(const std::string& id) = 0;
};

}  // namespace rw
