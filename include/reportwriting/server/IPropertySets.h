#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reportwriting/IUnknown.h"
#include "reportwriting/Variant.h"

namespace rw {

// One value of a server property set. A property that was never set, or was reset to its
// default, takes its default value.
class IProperty : public virtual IUnknown {
public:
    virtual std::string Name() const = 0;
    // The stored value, or the default while UseDefault holds. The value keeps the type it was
    // written with.
    virtual Variant Value() const = 0;
    // Writing Empty resets the property to its default.
    virtual void SetValue(const Variant& value) = 0;
    virtual Variant DefaultValue() const = 0;
    virtual bool UseDefault() const = 0;
    // True resets the property to its default; false keeps the value it answers now as its own.
    virtual void SetUseDefault(bool useDefault) = 0;
};

// A named group of properties, enumerated in the order the properties were made.
class IPropertySet : public virtual IUnknown {
public:
    virtual std::string Name() const = 0;
    virtual int32_t Count() const = 0;
    // The property of that name (case-insensitive); fails with BadIndex when the set has none.
    virtual std::shared_ptr<IProperty> Item(std::string_view name) = 0;
    // The property at a 1-based position; fails with BadIndex outside 1..Count.
    virtual std::shared_ptr<IProperty> Item(int32_t position) = 0;
};

// The property sets of one server object, by set name. The same object answers IPropertyDefaults.
class IPropertySets : public virtual IUnknown {
public:
    // The set of that name (case-insensitive); fails with BadIndex when the object has none.
    virtual std::shared_ptr<IPropertySet> Item(std::string_view setName) = 0;
};

// Numbered access to the same values: a set by its 32-hex-digit id (compared case-insensitively)
// and a property by its number.
class IPropertyDefaults : public virtual IUnknown {
public:
    // Empty for a value never set. Fails with InvalidArgument for a malformed set id or a number
    // below 1.
    virtual Variant PropertyValue(std::string_view setId, int32_t number) const = 0;
    // Writing Empty resets the value; fails like PropertyValue on malformed arguments.
    virtual void SetPropertyValue(std::string_view setId, int32_t number, const Variant& value) = 0;
};

}  // namespace rw
