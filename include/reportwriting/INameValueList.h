#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"

namespace rw {

// Named values in the order added: the parameters of events and of undo commands.
class INameValueList : public virtual IUnknown {
public:
    virtual void Add(const std::string& name, const Variant& value) = 0;
    // The value first added under `name` (exact comparison); Empty when there is none.
    virtual Variant Item(const std::string& name) = 0;
    virtual int32_t Count() = 0;
};

// The lists below are appended to by the library and read by the host: Item takes a 1-based
// position and raises 9 outside 1..Count.

class IObjectList : public virtual IUnknown {
public:
    virtual void Add(const UnknownPtr& object) = 0;
    virtual int32_t Count() = 0;
    virtual UnknownPtr Item(int32_t index) = 0;
};

class IPropertyIdList : public virtual IUnknown {
public:
    virtual void Add(int32_t propertyId) = 0;
    virtual int32_t Count() = 0;
    virtual int32_t Item(int32_t index) = 0;
};

class IIdList : public virtual IUnknown {
public:
    virtual void Add(const std::string& id) = 0;
    virtual int32_t Count() = 0;
    virtual std::string Item(int32_t index) = 0;
};

// Makes new, empty lists. The integer arguments are options the library always passes as 0.
class INameValueListFactory : public virtual IUnknown {
public:
    virtual std::shared_ptr<INameValueList> NewList() = 0;
    virtual std::shared_ptr<IPropertyIdList> NewPropertyIdList(int32_t options) = 0;
    virtual std::shared_ptr<IIdList> NewIdList(int32_t options) = 0;
};

}  // namespace rw
