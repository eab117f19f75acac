#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/IZEPIterator.h"

namespace rw {

// The fields a selector acts on, as the host sees them, in target order. Each change is one undo
// step and one notification of property 135. A member that fails raises a ComError, the list
// unchanged: Add of an ID already a target, Remove of one that is not.
class IZEPRWSelectorTargets : public virtual IUnknown {
public:
    static constexpr std::string_view IID = "{5E0B7C31-94A2-4D6F-B8E1-2C3D4A5F6B70}";
    // Appends the field of that ID; the ID is not checked against the document's fields.
    virtual void Add(const std::string& targetID) = 0;
    virtual void Clear() = 0;
    virtual int32_t Count() = 0;
    virtual bool Exists(const std::string& targetID) = 0;
    // The target fields (IZEPRWField) in order, each an object of its own that stays with its field
    // (IZEPIterator); a target whose field is gone is passed over.
    virtual std::shared_ptr<IZEPIterator> GetIterator() = 0;
    virtual void Remove(const std::string& targetID) = 0;
    // The target fields' names joined with ", ".
    virtual std::string Text() = 0;
};

}  // namespace rw
