#pragma once

#include <memory>
#include <string>

#include "fields/panels/CRWPanels.h"
#include "fields/panels/IRWPanelsContainer.h"
#include "support/FieldKinds.h"

namespace rw::test {

// A panel stack as its panel list sees it: a field with a server node `key`, whose place and size
// come from its stub, and whose fields are `panels`.
class StackStandIn : public TestPanelStack, public IRWPanelsContainer {
public:
    StackStandIn(std::string id, std::string key) : TestPanelStack(std::move(id)), key(std::move(key)) {}
    std::string ID() override { return TestPanelStack::ID(); }
    std::string COMKey() override { return key; }
    std::shared_ptr<IRWFields> FieldCollection() override { return panels; }
    double GetAbsoluteLeft() override { return TestField::Left(); }
    double GetAbsoluteTop() override { return TestField::Top(); }
    double GetHeight() override { return TestField::Height(); }
    double GetWidth() override { return TestField::Width(); }

    std::string key;
    std::shared_ptr<CRWPanels> panels;
};

}  // namespace rw::test
