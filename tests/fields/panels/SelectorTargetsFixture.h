#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CRWStringConcatenator.h"
#include "fields/SharedFieldFixture.h"
#include "fields/CRWFields.h"
#include "fields/gridgraph/CRWReferences.h"
#include "fields/panels/CRWFieldSelector.h"
#include "fields/panels/CRWSelectorTargets.h"
#include "support/PanelStackStandIn.h"
#include "tracking/RWCommandRecords.h"

namespace rw::test {

// A selector "Selector" in a real strip of a loaded document, with grid/graph records and
// panel-stack stand-ins to target. The tests set its values straight in its record, as a load
// would, so nothing is logged or notified for them.
class SelectorTargetsFixture : public SharedFields {
protected:
    SelectorTargetsFixture() {
        data->AddNew(RWFieldType::Selector, row, errorInfo, 0, status);
        EXPECT_EQ(status, RWStatus::Done);
        data->SetName(row, "Selector");
        selector = std::dynamic_pointer_cast<CRWFieldSelector>(strip->Fields()->ItemByIndex(row));
        EXPECT_TRUE(selector && selector->SelectorTargets());
        Forget();
    }

    CRWSelectorTargets& Targets() { return *selector->SelectorTargets(); }
    // A new grid/graph record of that name; answers its ID.
    std::string Grid(const std::string& name) {
        int32_t row = -1;
        data->AddNew(RWFieldType::GridGraph, row, errorInfo, 0, status);
        EXPECT_EQ(status, RWStatus::Done);
        data->SetName(row, name);
        return data->ID(row);
    }
    // A new panel-stack stand-in of that name on the server node `key`; answers its ID.
    std::string Stack(const std::string& name, const std::string& key = {}, std::string id = {}) {
        if (id.empty()) id = document->NextID();
        auto stack = std::make_shared<StackStandIn>(id, key);
        stack->stub.Set("Name", name);
        Register(stack, strip->Fields()->ID());
        return id;
    }
    void Add(const std::string& id, bool logUndo = true) {
        Targets().Add(id, logUndo, errorInfo, status);
        ASSERT_EQ(status, RWStatus::Done) << id;
    }
    std::string IDs() { return Targets().GetFieldIDs(); }
    std::string Xml() {
        CRWStringConcatenator buffer;
        Targets().SaveToXML(buffer, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        return buffer.GetString();
    }
    // The target records logged since the last Forget, as "5:R7" (add) and "24:R7" (remove).
    std::vector<std::string> Logged() const {
        std::vector<std::string> records;
        for (const auto& command : services->manager->pushed) {
            records.push_back(std::to_string(command->CommandType()) + ":" +
                              command->Params()->Item(kParamTargetId).ToString());
        }
        return records;
    }
    int32_t Notifications() const { return static_cast<int32_t>(recorder->heard.size()); }
    // The IDs in the selector's cluster, resolved or not, as the registry holds them.
    std::string Cluster() {
        return std::dynamic_pointer_cast<CRWReferences>(document->References())->GetTargetIDs(selector->ID(), 135);
    }

    int32_t row = -1;
    std::shared_ptr<CRWFieldSelector> selector;
};

}  // namespace rw::test
