/*
 * Lets a test build a format object property by property: Put fills the collection that
 * PropertySets hands to the code reading the format.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/server/CPropertySets.h"
#include "reportwriting/server/IServerObject.h"

namespace rw::test {

// A format object holding only the sets and properties a test puts into it.
class SparseFormat : public IFormatObject {
public:
    std::string ID() const override { return "F"; }
    std::string Name() const override { return "Format"; }
    int32_t Type() const override { return 23; }
    int32_t Subtype() const override { return 0; }
    int32_t Flags() const override { return 0; }
    int32_t ExtendedFlags() const override { return 0; }
    std::shared_ptr<IPropertySets> PropertySets() override { return sets; }
    std::shared_ptr<IFormatFactory> FormatFactory() override { return nullptr; }
    std::shared_ptr<IObjectSource> ObjectSource() override { return nullptr; }

    void Put(const std::string& setName, const std::string& name, const Variant& value) {
        auto set = sets->Named(setName);
        if (!set) {
            set = std::make_shared<server::CPropertySet>(setName, std::string());
            // Without this the new set would be lost when Put returns, and the next Put for the
            // same name would not find it.
            sets->Adopt(set);
        }
        // Properties are numbered from 1 within their set, so the first gets 1 and the second 2.
        set->Add(name, set->Count() + 1, Variant())->SetValue(value);
    }

    std::shared_ptr<server::CPropertySets> sets = std::make_shared<server::CPropertySets>(0);
};

}  // namespace rw::test
