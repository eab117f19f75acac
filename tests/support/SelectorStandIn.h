#pragma once

#include <memory>
#include <string>

#include "fields/panels/CRWSelectorTargets.h"
#include "support/FieldKinds.h"

namespace rw::test {

// A selector whose targets are the real list; its server key is its own to set.
class SelectorStandIn : public TestSelector {
public:
    using TestSelector::TestSelector;
    std::shared_ptr<CRWSelectorTargets> SelectorTargets() override { return list; }
    std::string COMKey() override { return key; }
    void SetCOMKey(const std::string& value) override { key = value; }

    std::shared_ptr<CRWSelectorTargets> list = std::make_shared<CRWSelectorTargets>();
    std::string key;
};

}  // namespace rw::test
