#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CRWStringConcatenator.h"
#include "fields/CRWFields.h"
#include "fields/SharedFieldFixture.h"
#include "fields/panels/CRWFieldPanel.h"
#include "fields/panels/CRWPanels.h"
#include "support/PanelStackStandIn.h"
#include "reportwriting/server/IDocumentDefinition.h"
#include "tracking/CRWDocumentManipulator.h"
#include "tracking/RWCommandRecords.h"

namespace rw::test {

// The panel list of a stack stand-in in a real strip of a loaded document, with the stack's server
// node.
class PanelList : public SharedFields {
protected:
    // The server node is made first because the key it returns is what the stack is built with.
    // The list is constructed against the document before it is stored under the stack's ID.
    PanelList() {
        std::string key;
        document->DocumentManipulator(false)->ManipAddPanelStackNode(strip->COMKey(), key, errorInfo, status);
        EXPECT_EQ(status, RWStatus::Done);
        stack = std::make_shared<StackStandIn>("STACK", key);
        stack->stub.Set("Left", 1.25);
        stack->stub.Set("Top", 0.5);
        stack->stub.Set("Height", 2.0);
        stack->stub.Set("Width", 3.0);
        Storage().Add1(stack, strip->Fields()->ID(), errorInfo, status);
        panels->Construct(*document, "", errorInfo, status);
        Storage().Add1(panels, stack->ID(), errorInfo, status);
        stack->panels = panels;
        EXPECT_EQ(status, RWStatus::Done);
        Forget();
    }
    std::shared_ptr<CRWFieldPanel> Insert(int32_t position = 0) {
        std::shared_ptr<CRWFieldPanel> panel;
        EXPECT_EQ(panels->Insert(position, panel, errorInfo), RWStatus::Done);
        return panel;
    }
    // The panels' IDs in order.
    std::vector<std::string> Order() {
        std::vector<std::string> ids;
        // Positions start at 1 and the count is included: two panels give positions 1 and 2, an
        // empty list gives no IDs.
        for (int32_t position = 1; position <= panels->Count(); ++position)
            ids.push_back(panels->ItemByIndex(position)->ID());
        return ids;
    }
    // The panels' server keys, in the order of the stack node's children.
    std::vector<std::string> ServerOrder() {
        std::vector<std::string> keys;
        const auto node = document->VKBDocumentDefinition()->FindNode(1, stack->key);
        for (auto child = node->FirstChild(); child; child = child->NextSibling()) keys.push_back(child->NodeKey());
        return keys;
    }
    std::string Xml() {
        CRWStringConcatenator xml;
        EXPECT_EQ(panels->SaveToXML(xml, errorInfo), RWStatus::Done);
        return xml.GetString();
    }
    std::vector<int32_t> CommandTypes() const {
        std::vector<int32_t> types;
        for (const auto& command : services->manager->pushed) types.push_back(command->CommandType());
        return types;
    }
    int32_t AddText(CRWFields& fields, const std::string& text) {
        int32_t row = -1;
        EXPECT_EQ(fields.AddText(text, 0.25, 0.25, 1, 0.5, row, errorInfo), RWStatus::Done);
        return row;
    }

    std::shared_ptr<StackStandIn> stack;
    // Made by the member initializer, so the object already exists when the constructor body calls
    // Construct on it.
    std::shared_ptr<CRWPanels> panels = std::make_shared<CRWPanels>();
};

}  // namespace rw::test
