#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "reportwriting/server/IPropertySets.h"

namespace rw::server {

class CPropertySet;

// One property of a set as a caller holds it: its set and its place there. The value lives in the
// set, which keeps only what differs from the property's definition, so a property nobody gave a
// value costs its set nothing, and every handle of one property answers the same.
class CProperty : public IProperty {
public:
    CProperty(std::shared_ptr<CPropertySet> set, int32_t position);

    std::string Name() const override;
    Variant Value() const override;
    void SetValue(const Variant& value) override;
    Variant DefaultValue() const override;
    bool UseDefault() const override;
    void SetUseDefault(bool useDefault) override;

    // 0 for a property reached by name only.
    int32_t Number() const;
    // The value as stored: Empty while the property takes its default.
    const Variant& Stored() const;
    void SetDefaultValue(Variant value);
    // False for a property the server made up, or one whose default was changed: it has to be
    // kept even while it takes its default.
    bool Standard() const;

private:
    std::shared_ptr<CPropertySet> set_;
    int32_t position_;
};

}  // namespace rw::server
