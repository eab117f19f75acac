#pragma once

#include <cstdint>
#include <string>

#include "reportwriting/server/IPropertySets.h"

namespace rw::server {

// One property: a stored value (Empty while it takes its default) and its default.
class CProperty : public IProperty {
public:
    // `fromSchema`: the property is one its set's definition names, with that definition's default.
    CProperty(std::string name, int32_t number, Variant defaultValue, bool fromSchema = false);

    std::string Name() const override { return name_; }
    Variant Value() const override;
    void SetValue(const Variant& value) override;
    Variant DefaultValue() const override { return default_; }
    bool UseDefault() const override { return stored_.IsEmpty(); }
    void SetUseDefault(bool useDefault) override;

    // 0 for a property reached by name only.
    int32_t Number() const { return number_; }
    // The value as stored: Empty while the property takes its default.
    const Variant& Stored() const { return stored_; }
    void SetDefaultValue(Variant value);
    // False for a property the server made up, or one whose default was changed: it has to be
    // kept even while it takes its default.
    bool Standard() const { return fromSchema_ && !defaultChanged_; }

private:
    std::string name_;
    int32_t number_;
    Variant stored_;
    Variant default_;
    bool fromSchema_;
    bool defaultChanged_ = false;
};

}  // namespace rw::server
