#pragma once

#include <memory>
#include <string>

#include "reportwriting/RWError.h"
#include "reportwriting/server/IServerObject.h"

namespace rw::test {

// A server object that is nothing but its flags; negative flags read as a deleted object.
class TestServerObject : public IServerObject {
public:
    std::string ID() const override { return "OBJ"; }
    std::string Name() const override { return "Object"; }
    int32_t Type() const override { return 0; }
    int32_t Subtype() const override { return 0; }
    int32_t Flags() const override {
        if (flags < 0) throw RWError(-2147217383, "gone");
        return flags;
    }
    int32_t ExtendedFlags() const override { return 0; }
    std::shared_ptr<IPropertySets> PropertySets() override { return nullptr; }
    std::shared_ptr<IFormatFactory> FormatFactory() override { return nullptr; }
    std::shared_ptr<IObjectSource> ObjectSource() override { return nullptr; }

    int32_t flags = 0;
};

}  // namespace rw::test
